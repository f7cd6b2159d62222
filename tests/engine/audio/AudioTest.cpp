// Clips, sources and the output on OpenAL Soft: the null output, a device that will not open, and the
// loopback device where samples must be checked.

#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AssetPaths.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "tests/engine/core/CoreFixture.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// Samples are interleaved: one frame holds the same value once per channel, so 2 frames of stereo
// come out as v0 v0 v1 v1 and the result has frames * channels entries. The amplitude of 12000
// stays well inside int16_t, and the checks on loudness below are scaled to it.
std::vector<int16_t> Tone(int frames, int channels, float frequency = 440.0f, int rate = 22050) {
    std::vector<int16_t> samples;
    for (int i = 0; i < frames; ++i) {
        auto v = static_cast<int16_t>(12000.0f *
                                      std::sin(2.0f * float(M_PI) * frequency * float(i) / float(rate)));
        for (int c = 0; c < channels; ++c)
            samples.push_back(v);
    }
    return samples;
}

void WriteSound(const std::filesystem::path& file, int format, int channels, int frames) {
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = channels;
    info.format = format;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    // A fatal assertion leaves this helper alone, not the test that called it, so after a failed
    // open the test still runs on to its Load checks.
    ASSERT_NE(out, nullptr) << sf_strerror(nullptr);
    std::vector<int16_t> samples = Tone(frames, channels);
    sf_writef_short(out, samples.data(), frames);
    // Closing completes the file on disk; a clip loaded before this could find an unfinished
    // header or missing data.
    sf_close(out);
}

// Peak of the absolute sample values over the next frames of the loopback device.
int Peak(int frames) {
    // The loopback device delivers two values per frame, so 1024 frames need room for 2048.
    std::vector<int16_t> buffer(static_cast<size_t>(frames) * 2);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(AudioDevice::RenderLoopback(buffer.data(), frames));
    int peak = 0;
    for (int16_t s : buffer)
        peak = std::max(peak, std::abs(int(s)));
    return peak;
}

}  // namespace

class Audio : public enginetest::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Set before a device is opened in the test, so that OpenAL Soft picks its silent null
        // backend and no sound hardware is needed. The final 1 overrides a value already present
        // in the environment.
        setenv("ALSOFT_DRIVERS", "null", 1);
        // The device, its name and its pause flag are static and outlive a test, so each test
        // starts by putting them back. Play then opens the device again on demand.
        AudioDevice::Close();
        AudioDevice::SetDeviceName("");
        AudioDevice::SetPaused(false);
        // Clips are cached by name while every test has its own directory, so a clip left from an
        // earlier test could otherwise answer for a file of the same name.
        AudioClip::ClearCache();
        m_dir = m_tmp.Path();
        std::filesystem::create_directories(m_dir / "Sounds");
        // The roots must be saved before the temporary directory goes in front; TearDown restores
        // exactly this list.
        m_roots = AssetPaths::Roots();
        AssetPaths::AddRootFront(m_dir);
    }
    void TearDown() override {
        // The world is reset while the device is still open, and the device is closed after that.
        CoreTest::TearDown();
        AudioDevice::Close();
        AssetPaths::SetRoots(m_roots);
    }
    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip) {
        AudioSource* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
        // Cleared before any frame runs, so that playback begins with the test's own call to Play
        // or PlayDelayed.
        s->playOnAwake = false;
        s->SetClip(std::move(clip));
        return s;
    }
    std::shared_ptr<AudioClip> ToneClip(float seconds) {
        // The frame count is cut to a whole number: 0.1 s gives 2205 frames, 0.05 s gives 1102.
        return AudioClip::FromSamples("tone", 1, 22050, Tone(int(seconds * 22050), 1));
    }

    testsupport::TempDir m_tmp;
    std::filesystem::path m_dir;
    std::vector<std::filesystem::path> m_roots;
};

TEST_F(Audio, ClipsLoadByNameFromWavOrOgg) {
    WriteSound(m_dir / "Sounds/click.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 2205);
    WriteSound(m_dir / "Sounds/music.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 22050);
    // The file exists and begins like a wave file, so its load has to fail in decoding, with a
    // different message from that of a missing file.
    std::ofstream(m_dir / "Sounds/broken.wav") << "RIFF but not really a wave file";

    auto click = AudioClip::Load("Sounds/click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->Channels(), 1);
    EXPECT_EQ(click->Frequency(), 22050);
    EXPECT_EQ(click->SampleFrames(), 2205);
    EXPECT_NEAR(click->Length(), 0.1f, 1e-4f);
    EXPECT_EQ(AudioClip::Load("Sounds/click"), click);  // cached
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/click"), click);

    auto music = AudioClip::Load("Sounds/music");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->Channels(), 2);
    EXPECT_NEAR(music->Length(), 1.0f, 0.01f);

    // Capture starts after the good loads, so the messages checked below come from the three
    // failing ones.
    LogCapture log;
    EXPECT_EQ(AudioClip::Load("Sounds/missing"), nullptr);
    EXPECT_EQ(AudioClip::Load("Sounds/broken"), nullptr);
    EXPECT_EQ(AudioClip::Load("../outside"), nullptr);
    EXPECT_TRUE(log.Contains("\"Sounds/missing\" was not found"));
    EXPECT_TRUE(log.Contains("\"Sounds/broken\" cannot be decoded"));
}

TEST_F(Audio, SourcePlaysStopsAndWaitsOutItsDelayOnTheNullOutput) {
    AudioSource* source = MakeSource(ToneClip(5.0f));
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(AudioDevice::IsOpen());
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());

    source->PlayDelayed(0.5f);
    EXPECT_TRUE(source->IsPlaying());  // a delayed source counts as playing while it waits
    // 40 frames are about 0.67 s, past the 0.5 s delay, so by now the 5 s clip itself is playing.
    Frames(40);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    Frames(40);
    EXPECT_FALSE(source->IsPlaying());  // a stopped delay never starts

    // Settings stay in range; disabling stops the source.
    source->SetVolume(2.0f);
    source->SetPitch(-1.0f);
    // Out-of-range settings are clamped to the nearest end: volume 2 becomes 1, pitch -1 becomes
    // 0.
    EXPECT_EQ(source->Volume(), 1.0f);
    EXPECT_EQ(source->Pitch(), 0.0f);
    source->SetPitch(1.0f);
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(Audio, WithoutADeviceSourcesAreSilentButKeepTime) {
    // Must come before the first Play, since that is when the device is opened.
    AudioDevice::SetDeviceName("No Such Output");
    LogCapture log;
    AudioSource* once = MakeSource(ToneClip(0.1f));
    AudioSource* looped = MakeSource(ToneClip(0.1f));
    looped->SetLoop(true);
    once->Play();
    looped->Play();
    EXPECT_FALSE(AudioDevice::IsOpen());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);  // refused once, not per source
    EXPECT_TRUE(log.Contains("No audio output device could be opened"));
    EXPECT_TRUE(once->IsPlaying());
    // Without a device the end of a clip is worked out from engine time: 0.15 s is past the 0.1 s
    // clip, while the looped source is half-way through its second round.
    Frames(9);  // 0.15 s
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_TRUE(looped->IsPlaying());
    AudioListener::SetPause(true);  // nothing to pause, and nothing breaks
    EXPECT_TRUE(AudioListener::Pause());
}

TEST_F(Audio, LoopbackRendersSamplesOnlyWhileAudible) {
    // Silence carries a little dither; changes of gain ramp in over a short stretch, so each check
    // first lets the mixer settle.
    const int kSilence = 50;
    // The loopback device moves on only when it is rendered, so the first call throws away 2048
    // frames (about 93 ms) and the second measures the next 1024.
    auto settled = [] {
        Peak(2048);
        return Peak(1024);
    };
    ASSERT_TRUE(AudioDevice::OpenLoopback(22050));
    AudioSource* source = MakeSource(ToneClip(2.0f));
    EXPECT_LT(Peak(512), kSilence);

    source->Play();
    int loud = settled();
    EXPECT_GT(loud, 5000);  // a centred mono tone of amplitude 12000

    source->SetVolume(0.25f);
    EXPECT_NEAR(settled(), loud * 0.25, loud * 0.03);

    // The listener's gain multiplies the source's own, so setting it back to 1 brings back the
    // quarter volume set above.
    AudioListener::SetVolume(0.0f);
    EXPECT_LT(settled(), kSilence);
    AudioListener::SetVolume(1.0f);
    EXPECT_NEAR(settled(), loud * 0.25, loud * 0.03);

    source->Stop();
    EXPECT_LT(settled(), kSilence);

    // A delayed start is silent until its time has come.
    source->PlayDelayed(0.1f);
    EXPECT_LT(Peak(1024), kSilence);
    // The delay counts engine frames, not rendered samples: 8 frames are about 0.13 s, past the
    // 0.1 s asked for. The volume is still 0.25, hence the lower bound of 1000.
    Frames(8);
    EXPECT_GT(Peak(1024), 1000);

    // A one-shot runs out by itself.
    source->SetClip(ToneClip(0.05f));
    source->Play();
    // The clip has 1102 frames and the settling part alone renders 2048, so the tone is over
    // before the measurement begins.
    EXPECT_LT(settled(), kSilence);
    EXPECT_FALSE(source->IsPlaying());
}
