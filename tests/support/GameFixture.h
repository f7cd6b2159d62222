/*
 * Gives each test a reset engine and a store opened in its own temporary directory, and undoes
 * both afterwards. A derived fixture that overrides SetUp calls this one first.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "game/level/UserData.h"
#include "platform/haptics/Haptics.h"
#include "tests/support/TempDir.h"

namespace testsupport {

// A fresh world with a real store file in a temporary data directory.
class GameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        engine::Engine::Reset(7);
        engine::KeyValueStore::Open(m_dir.Path());
        UserData::ResetCache();
        platform::Haptics::ClearRecords();
    }
    void TearDown() override {
        engine::Engine::Reset(7);
        engine::KeyValueStore::Close();
        UserData::ResetCache();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Step(1.0 / 60.0);
    }
    // Destroyed after TearDown has run, so the store is closed before its folder is deleted.
    TempDir m_dir;
};

}  // namespace testsupport
