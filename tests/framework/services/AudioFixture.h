#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/object/GameObject.h"
#include "engine/store/KeyValueStore.h"
#include "framework/services/KRAudioManager.h"
#include "framework/services/KRMusicSave.h"
#include "tests/engine/core/CoreFixture.h"
#include "tests/support/TempDir.h"

namespace audiotest {

using engine::AudioClip;
using engine::AudioDevice;
using engine::KeyValueStore;
using KR::KRAudioManager;
using KR::KRMusicSave;
using KR::SoundDesc;

// A fresh world, a real store file in a temporary folder, and the loopback output: sources only
// advance while a test renders samples, so "still playing" and "just ended" are exact.
class AudioServices : public enginetest::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        m_dir = m_tmp.Path();
        std::filesystem::create_directories(m_dir);
        ASSERT_TRUE(KeyValueStore::Open(m_dir));
        setenv("ALSOFT_DRIVERS", "null", 1);
        ASSERT_TRUE(AudioDevice::OpenLoopback(22050));
        AudioDevice::SetPaused(false);
        KRMusicSave::SoundIsOn = true;
        KRMusicSave::MusicIsOn = true;
        KRAudioManager::SetVolumeFactor(1.0f);
    }
    void TearDown() override {
        CoreTest::TearDown();
        AudioDevice::Close();
        KeyValueStore::Close();
        KRMusicSave::SoundIsOn = true;
    }

    // One second of tone per clip, unless told otherwise.
    static std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds = 1.0f) {
        std::vector<int16_t> samples(static_cast<size_t>(seconds * 22050));
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = int16_t(8000 * std::sin(0.1 * double(i)));
        return AudioClip::FromSamples(name, 1, 22050, std::move(samples));
    }
    static SoundDesc Sound(const std::string& name, float seconds = 1.0f) {
        SoundDesc d;
        d.name = name;
        d.clip = Clip(name, seconds);
        return d;
    }
    // A manager with these sounds, its ring made (one frame run).
    static KRAudioManager* MakeManager(std::vector<SoundDesc> sounds) {
        auto* m = engine::GameObject::Create("KRAudioManager")->AddComponent<KRAudioManager>();
        m->sounds = std::move(sounds);
        Frames(1);
        return m;
    }
    static void Render(float seconds) {
        std::vector<int16_t> buffer(static_cast<size_t>(seconds * 22050) * 2);
        AudioDevice::RenderLoopback(buffer.data(), static_cast<int>(buffer.size() / 2));
    }
    static bool Playing(const SoundDesc& d) { return d.source && d.source->IsPlaying(); }

    testsupport::TempDir m_tmp;
    std::filesystem::path m_dir;
};

}  // namespace audiotest
