#pragma once

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"

namespace uitest {

// A fresh world on a portrait 720 x 1280 screen, stepped at 1/60 s.
class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        engine::Engine::Reset(1);
        engine::Screen::SetSize(720, 1280);
    }
    void TearDown() override { engine::Engine::Reset(1); }

    static void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Step(1.0 / 60.0);
    }
    static void Pointer(engine::InputEvent::Type type, float x, float y) {
        engine::InputEvent e;
        e.type = type;
        e.x = x;
        e.y = y;
        engine::Input::QueueEvent(e);
    }
    // A tap: down in one frame, up in the next.
    static void Tap(float x, float y) {
        Pointer(engine::InputEvent::Type::PointerDown, x, y);
        Frames();
        Pointer(engine::InputEvent::Type::PointerUp, x, y);
        Frames();
    }
};

}  // namespace uitest
