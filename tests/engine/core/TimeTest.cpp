#include <gtest/gtest.h>

#include "engine/core/Time.h"

using engine::Time;

// A long run at 60 frames per second: the clock must not drift (a float sum of 1/60 loses 1.6 % by
// 1000 minutes), and the float reading is the double one rounded once.
TEST(Time, TheClockDoesNotDriftOverALongRun) {
    Time::Reset();
    constexpr int kFrames = 3600000;
    for (int i = 0; i < kFrames; ++i)
        Time::BeginFrame(1.0 / 60.0);
    EXPECT_EQ(Time::FrameCount(), kFrames);
    EXPECT_NEAR(Time::TimeSinceStartAsDouble(), 60000.0, 1e-4);
    EXPECT_NEAR(Time::UnscaledTimeAsDouble(), 60000.0, 1e-4);
    EXPECT_NEAR(Time::TimeSinceStart(), 60000.0f, 0.01f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 60.0f);

    // Scaled time follows the scale; unscaled time does not.
    Time::SetTimeScale(0.5f);
    Time::BeginFrame(0.25);
    EXPECT_NEAR(Time::TimeSinceStartAsDouble(), 60000.125, 1e-4);
    EXPECT_NEAR(Time::UnscaledTimeAsDouble(), 60000.25, 1e-4);
    Time::Reset();
}
