/*
 * Gives engine tests a base class that resets the engine before and after each test and steps it
 * by a fixed time, and a component that journals its lifecycle calls.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"

namespace enginetest {

// A fresh world for each test, stepped at 1/60 s.
class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        engine::Engine::Reset(1);
    }
    void TearDown() override { engine::Engine::Reset(1); }
    // Steps run back to back without waiting for real time: Frames(30) advances the engine by half
    // a second.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Step(1.0 / 60.0);
    }
};

// Writes each lifecycle step it receives into a shared journal as "tag.Step".
class Recorder : public engine::Component {
  public:
    std::string tag = "r";
    std::vector<std::string>* journal = nullptr;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    void Note(const char* step) {
        // Steps received before a journal is set are dropped. The journal is not owned and must
        // outlive the component, whose OnDestroy writes to it too.
        if (journal)
            journal->push_back(tag + "." + step);
    }
};

}  // namespace enginetest
