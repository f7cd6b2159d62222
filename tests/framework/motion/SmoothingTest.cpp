/*
 * Checks a spring-like smoothing function in its float and vector forms. Each call takes the
 * current value and a velocity passed by reference, returns the next value and updates the
 * velocity for the following call, so the tests feed both back frame by frame. They look for
 * steady approach, a clean stop at the target when a step would overshoot, and the same results
 * when the frame time comes from the engine clock.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "framework/motion/Smoothing.h"

namespace {

using Tesmoor::SmoothDamp;

// One scenario, stepped for 1000 frames of fixed length dt by both closing-in tests.
struct SmoothingRun {
    float start, target, smoothTime, dt;
};

const SmoothingRun kRuns[] = {
    {0.0f, 1.0f, 0.3f, 1.0f / 60.0f}, {5.0f, -3.0f, 0.1f, 1.0f / 30.0f}, {-2.0f, 40.0f, 1.0f, 1.0f / 60.0f},
    {0.0f, 1.0f, 0.05f, 1.0f / 3.0f},  // a long frame against a short smoothing time
    {3.0f, 3.5f, 0.0f, 1.0f / 60.0f},  // smoothing time below the floor
};

TEST(Smoothing, FloatClosesInWithoutPassingTheTarget) {
    for (const SmoothingRun& run : kRuns) {
        SCOPED_TRACE(run.start);
        float value = run.start, velocity = 0.0f;
        // Carries the sign of the travel, so one comparison serves rising and falling runs. From 5
        // to -3 it is -8; a step from 5 to 4 gives -1 * -8 = 8, which passes, while a step up to 6
        // gives -8 and fails.
        const float side = run.target - run.start;
        for (int frame = 0; frame < 1000; ++frame) {
            const float next = SmoothDamp(value, run.target, velocity, run.smoothTime, run.dt);
            ASSERT_TRUE(std::isfinite(next));
            ASSERT_GE((next - value) * side, 0.0f) << "moved away at frame " << frame;
            ASSERT_GE((run.target - next) * side, 0.0f) << "passed the target at frame " << frame;
            value = next;
        }
        EXPECT_NEAR(value, run.target, 1e-4f);
        EXPECT_NEAR(velocity, 0.0f, 1e-3f);
    }
}

TEST(Smoothing, FloatOvershootSnapsToTheTargetAndStops) {
    // Flung toward the target far too fast: this step would end beyond it.
    float velocity = 100.0f;
    // Exact equality is meant: an overshooting step has to return the target itself, not a value
    // close to it.
    EXPECT_EQ(SmoothDamp(0.0f, 1.0f, velocity, 0.3f, 0.1f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);

    // Flung away from the target: no overshoot, the value follows the fling and the velocity turns.
    velocity = -100.0f;
    const float away = SmoothDamp(0.0f, 1.0f, velocity, 0.3f, 0.1f);
    EXPECT_LT(away, 0.0f);
    EXPECT_LT(velocity, 0.0f);
    // Still negative but weaker than -100: one step brakes the fling without reversing it.
    EXPECT_GT(velocity, -100.0f);
}

TEST(Smoothing, VectorClosesInWithoutPassingTheTarget) {
    for (const SmoothingRun& run : kRuns) {
        SCOPED_TRACE(run.start);
        // The three components differ in sign and size, so the axes travel different distances in
        // the same run.
        const glm::vec3 target(run.target, -run.target, 2.0f * run.target);
        glm::vec3 value(run.start, 0.5f, -run.start), velocity(0.0f);
        float distance = glm::length(target - value);
        for (int frame = 0; frame < 1000; ++frame) {
            const glm::vec3 next = SmoothDamp(value, target, velocity, run.smoothTime, run.dt);
            ASSERT_TRUE(std::isfinite(next.x) && std::isfinite(next.y) && std::isfinite(next.z));
            // The way still to go and the offset beyond the target must not point the same way. On
            // one axis from 0 to 1, a next value of 0.8 gives 1 * -0.2, which passes; 1.1 gives 1
            // * 0.1, which fails.
            ASSERT_LE(glm::dot(target - value, next - target), 0.0f)
                << "passed the target at frame " << frame;
            const float nextDistance = glm::length(target - next);
            // The small slack allows for rounding once the value has all but arrived.
            ASSERT_LE(nextDistance, distance + 1e-6f) << "moved away at frame " << frame;
            value = next;
            distance = nextDistance;
        }
        EXPECT_NEAR(glm::length(target - value), 0.0f, 1e-3f);
    }
}

TEST(Smoothing, VectorOvershootIsJudgedOnTheWholeVector) {
    const glm::vec3 start(0.0f), target(1.0f, 1.0f, 0.0f);

    glm::vec3 velocity(100.0f, 100.0f, 0.0f);
    EXPECT_EQ(SmoothDamp(start, target, velocity, 0.3f, 0.1f), target);
    EXPECT_EQ(velocity, glm::vec3(0.0f));

    // y alone passes its target, but the step as a whole does not lie beyond it: no snap.
    velocity = glm::vec3(-50.0f, 20.0f, 0.0f);
    // For this target the overshoot test comes to next.x + next.y - 2 > 0. The strong pull of -50
    // on x outweighs the 20 on y, so the sum stays negative although y is past 1.
    const glm::vec3 next = SmoothDamp(start, target, velocity, 0.3f, 0.1f);
    EXPECT_LT(next.x, 0.0f);
    EXPECT_GT(next.y, 1.0f);
    EXPECT_NE(velocity, glm::vec3(0.0f));
}

TEST(Smoothing, FrameTimeFormsUseTheScaledFrameTime) {
    engine::Time::Reset();
    engine::Time::BeginFrame(1.0 / 30.0);
    // Two velocities with equal starts are needed because each call changes the one it is given;
    // sharing one would make the second call start from a different state.
    float v1 = 0.5f, v2 = 0.5f;
    EXPECT_EQ(SmoothDamp(0.0f, 1.0f, v1, 0.2f), SmoothDamp(0.0f, 1.0f, v2, 0.2f, 1.0f / 30.0f));
    glm::vec3 w1(0.5f), w2(0.5f);
    EXPECT_EQ(SmoothDamp(glm::vec3(0.0f), glm::vec3(1.0f), w1, 0.2f),
              SmoothDamp(glm::vec3(0.0f), glm::vec3(1.0f), w2, 0.2f, 1.0f / 30.0f));

    // Time scale 0: nothing moves, the velocity is kept for when time runs again.
    engine::Time::SetTimeScale(0.0f);
    // The scale is set first and a new frame begun after it, so that this frame's scaled time is
    // 0.
    engine::Time::BeginFrame(1.0 / 30.0);
    float velocity = 2.0f;
    EXPECT_EQ(SmoothDamp(0.25f, 1.0f, velocity, 0.2f), 0.25f);
    EXPECT_EQ(velocity, 2.0f);
    // The clock is global, so a time scale of 0 left behind would reach whatever test runs next.
    engine::Time::Reset();
}

}  // namespace
