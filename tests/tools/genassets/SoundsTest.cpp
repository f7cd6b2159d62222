// The sounds as a player hears them: sensible lengths and levels, one-shots that start and end in
// silence, and loops whose end runs into their start without a click or a jump in level.

#include <algorithm>
#include <cmath>
#include <numeric>

#include <gtest/gtest.h>

#include "GeneratedAssets.h"

namespace genassets_test {
namespace {

struct Clip {
    const char* name;
    float minSeconds, maxSeconds;
    bool loop;
};

const Clip kClips[] = {
    {"click", 0.04f, 0.15f, false},
    {"pick", 0.1f, 0.35f, false},
    {"snap", 0.2f, 0.6f, false},
    {"wrong_drop", 0.3f, 0.8f, false},
    {"pot_break", 0.5f, 1.5f, false},
    {"coin_tick", 0.1f, 0.4f, false},
    {"sold_stamp", 0.5f, 1.2f, false},
    {"win_jingle", 1.5f, 3.0f, false},
    // The logo scene hands over after 2.15 s; its jingle must be over by then.
    {"logo_jingle", 1.5f, 2.15f, false},
    {"kiln_fire_loop", 2.0f, 8.0f, true},
    {"spray_loop", 1.0f, 6.0f, true},
    {"coin_count", 0.05f, 0.2f, false},
    {"buy", 0.5f, 1.2f, false},
    {"locked", 0.2f, 0.6f, false},
    {"reveal", 0.9f, 2.0f, false},
};

constexpr float kOneStep = 1.5f / 32767.0f;

float Rms(const std::vector<float>& s, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count; ++i)
        sum += double(s[i]) * s[i];
    return float(std::sqrt(sum / double(count)));
}

float Peak(const std::vector<float>& s) {
    float m = 0;
    for (float v : s)
        m = std::max(m, std::abs(v));
    return m;
}

Sound Load(const Clip& c) {
    return LoadWav(GeneratedDir() / "Sounds" / (std::string(c.name) + ".wav"));
}

TEST(Sounds, LengthLevelAndNoOffset) {
    for (const Clip& c : kClips) {
        SCOPED_TRACE(c.name);
        Sound s = Load(c);
        ASSERT_GT(s.samples.size(), 100u);
        EXPECT_GE(s.Seconds(), c.minSeconds);
        EXPECT_LE(s.Seconds(), c.maxSeconds);
        // Loud enough to hear over the others, never clipped.
        float peak = Peak(s.samples);
        EXPECT_GE(peak, 0.3f);
        EXPECT_LE(peak, 0.95f);
        double mean = std::accumulate(s.samples.begin(), s.samples.end(), 0.0) / double(s.samples.size());
        EXPECT_LT(std::abs(mean), 0.01) << "a DC offset thumps when the sound starts and stops";
    }
}

TEST(Sounds, OneShotsStartAndEndInSilenceAndDieAway) {
    for (const Clip& c : kClips) {
        if (c.loop)
            continue;
        SCOPED_TRACE(c.name);
        Sound s = Load(c);
        ASSERT_GT(s.samples.size(), 100u);
        EXPECT_LE(std::abs(s.samples.front()), kOneStep);
        EXPECT_LE(std::abs(s.samples.back()), kOneStep);
        // The last tenth is a fading tail, not a note cut short.
        size_t window = s.samples.size() / 10;
        float loudest = 0;
        for (size_t at = 0; at + window <= s.samples.size(); at += window / 2) {
            loudest = std::max(loudest, Rms(s.samples, at, window));
        }
        EXPECT_LT(Rms(s.samples, s.samples.size() - window, window), loudest * 0.25f);
    }
}

TEST(Sounds, LoopsJoinSeamlessly) {
    for (const Clip& c : kClips) {
        if (!c.loop)
            continue;
        SCOPED_TRACE(c.name);
        Sound s = Load(c);
        const auto& v = s.samples;
        ASSERT_GT(v.size(), 44100u);
        float peak = Peak(v);
        // Starts on a zero crossing, and the step from the last sample back to the first is no bigger than
        // the steps inside the loop.
        EXPECT_LE(std::abs(v.front()), 0.01f * peak);
        std::vector<float> steps;
        for (size_t i = 1; i < v.size(); ++i)
            steps.push_back(std::abs(v[i] - v[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + long(steps.size() / 2), steps.end());
        float typical = steps[steps.size() / 2];
        EXPECT_LE(std::abs(v.front() - v.back()), 3.0f * typical + kOneStep);
        // No jump in loudness across the seam either.
        size_t window = size_t(s.sampleRate / 4);
        float head = Rms(v, 0, window), tail = Rms(v, v.size() - window, window);
        EXPECT_GT(head, 0.05f);
        EXPECT_NEAR(tail / head, 1.0f, 0.35f);
    }
}

}  // namespace
}  // namespace genassets_test
