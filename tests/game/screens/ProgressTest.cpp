/*
 * Checks the progress bar: how fast the fill closes on its target, that it does not run backwards
 * without a reset, how the percentage is rounded, and how its vibration is limited. SetPercentage
 * and IncreasePercentage set the target, and the fill follows as frames are stepped; the reset
 * flag applies a value at once. Haptic pulses are read from the recorded list.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/haptics/Haptics.h"
#include "tests/game/screens/ScreenFixture.h"

using platform::HapticPulse;
using platform::Haptics;
using Potwise::UIProgress;

namespace screentest {

class ProgressTest : public ScreenTest {};

// Frames until the bar shows the target, at 1/60 s.
static int FramesToReach(UIProgress* bar, float target) {
    // Gives up after 600 frames, 10 s, and returns -1, which no expected frame count comes near.
    for (int frame = 1; frame <= 600; ++frame) {
        engine::Engine::Step(1.0 / 60.0);
        if (bar->FillAmount() >= target)
            return frame;
    }
    return -1;
}

TEST_F(ProgressTest, GapClosesInPointEightSecondsOrAtTheBaseRate) {
    struct Case {
        float target;
        int frames;  // expected frames to close the gap from 0
    };
    // 0.5 closes in 0.8 s (48 frames); 0.1 at the base rate of 0.35 / s: 0.2857 s (18 frames).
    for (const Case& c : {Case{0.5f, 48}, Case{1.0f, 48}, Case{0.1f, 18}, Case{0.2f, 35}}) {
        UIProgress* bar = Progress();
        Frames(1);  // Start
        bar->SetUp();
        bar->SetPercentage(c.target, false);
        EXPECT_NEAR(FramesToReach(bar, c.target), c.frames, 1) << "target " << c.target;
        EXPECT_FLOAT_EQ(bar->FillAmount(), c.target) << "lands exactly on the target";
        engine::GameObject::Destroy(bar->GetGameObject());
    }
}

TEST_F(ProgressTest, NeverRunsBackwardsWithoutReset) {
    UIProgress* bar = Progress();
    bar->SetPercentage(0.6f, true);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.6f);
    // A text that the bar would not write itself shows whether the refused call still refreshes
    // the label.
    bar->m_percentageText->SetText("stale");
    bar->SetPercentage(0.2f, false);
    Frames(30);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.6f);
    EXPECT_EQ(bar->m_percentageText->Text(), "60%") << "the text is refreshed anyway";
    bar->SetPercentage(0.2f, true);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.2f);

    // From 0.2, two steps of 0.5 would make 1.2, so the target has to be capped at 1.
    bar->IncreasePercentage(0.5f);
    bar->IncreasePercentage(0.5f);
    EXPECT_FLOAT_EQ(bar->m_desiredAmount, 1.0f) << "capped at a full bar";
    // The gap of 0.8 takes 48 frames, so after 10 the bar is stopped well short of its target.
    Frames(10);
    bar->Stop();
    const float stopped = bar->FillAmount();
    Frames(30);
    EXPECT_FLOAT_EQ(bar->FillAmount(), stopped);
    EXPECT_FALSE(bar->IsFinished());
    bar->SetPercentage(1.0f, true);
    EXPECT_TRUE(bar->IsFinished());
    EXPECT_EQ(bar->m_percentageText->Text(), "100%");
}

TEST_F(ProgressTest, PercentageRoundsHalvesToEven) {
    struct Case {
        float fill;
        const char* text;
    };
    // 12.5 goes down to 12 but 13.5 goes up to 14, as both are the even neighbours; 57.5 becomes
    // 58 and 99.5 becomes 100.
    for (const Case& c : {Case{0.125f, "12%"}, Case{0.135f, "14%"}, Case{0.575f, "58%"}, Case{0.0f, "0%"},
                          Case{0.995f, "100%"}, Case{1.0f, "100%"}})
        EXPECT_EQ(UIProgress::PercentageText(c.fill), c.text) << c.fill;
}

TEST_F(ProgressTest, VibrateGivesAtMostTenPulsesASecondAndShakesTheHolder) {
    UIProgress* bar = Progress();
    Frames(1);
    // Vibrate is called on 60 frames in a row, yet pulses stay at least 0.1 s apart, which leaves
    // 9 or 10 of them.
    for (int i = 0; i < 60; ++i) {
        bar->Vibrate(0.5f);
        Frames(1);
    }
    EXPECT_LE(Haptics::Count(HapticPulse::Heavy), 10);
    EXPECT_GE(Haptics::Count(HapticPulse::Heavy), 9);
    EXPECT_EQ(Haptics::Count(HapticPulse::Light), 0);
    const float shake = glm::length(bar->m_holder->LocalPosition());
    EXPECT_GT(shake, 0.0f);
    // With a factor of 0.5 the radius is 5 x 0.5 = 2.5; the small addition allows for float
    // rounding.
    EXPECT_LE(shake, 2.5f + 1e-4f) << "inside a sphere of 5 x factor";

    // Ten frames outlast the 0.1 s between pulses, so the next call is free to give one.
    Frames(10);
    bar->Vibrate(0.1f);
    EXPECT_EQ(Haptics::Count(HapticPulse::Light), 1) << "a small factor gives a light pulse";
    Frames(10);
    bar->Vibrate(0.0f);
    EXPECT_EQ(bar->m_holder->LocalPosition(), Vec3(0.0f)) << "factor 0 puts the holder back";

    UserData::SwitchVibrate();  // off
    Haptics::ClearRecords();
    // The same wait again, so that the silence comes from the switch and not from the limit on
    // pulses.
    Frames(10);
    bar->Vibrate(0.5f);
    EXPECT_TRUE(Haptics::Records().empty()) << "the vibration switch silences the bar";
}

}  // namespace screentest
