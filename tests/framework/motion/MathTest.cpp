/*
 * Pins down the numbers produced by the easing curves, bounded steps, segment intersection and
 * motion handlers of Tesmoor::Math. The curves and steps depend on their arguments alone and use
 * plain tests. MoveHandler and ScaleHandler also depend on the engine's current frame time, so
 * their tests go through a fixture that starts a frame of 1/60 s. Most expected values are worked
 * out by hand from that frame length.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "framework/motion/Math.h"

namespace {

using Tesmoor::Math;

// Starts one frame of the given length, so the handlers see that frame time.
void SetFrameTime(double dt) {
    engine::Time::Reset();
    engine::Time::BeginFrame(dt);
}

// Frame time is global: it must be set before a handler is called, and the reset afterwards keeps
// 1/60 s from reaching tests that do not use this fixture.
class MathHandlers : public ::testing::Test {
  protected:
    void SetUp() override { SetFrameTime(1.0 / 60.0); }
    void TearDown() override { engine::Time::Reset(); }
};

TEST(Math, SmoothCurves) {
    struct Case {
        const char* what;
        float value;
        float expected;
    };
    // At 0.25 the fast curve is x*x*(3 - 2x) = 0.0625 * 2.5 = 0.15625, and the full one is 6x^5 -
    // 15x^4 + 10x^3 = 0.103515625. SmoothOut is the mirror image, so 0.75 gives the same value as
    // SmoothStep at 0.25. Input outside 0 to 1 is clamped.
    const Case cases[] = {
        {"SmoothStep(-1)", Math::SmoothStep(-1.0f), 0.0f},
        {"SmoothStep(2)", Math::SmoothStep(2.0f), 1.0f},
        {"SmoothStep(0.5)", Math::SmoothStep(0.5f), 0.5f},
        {"SmoothStep(0.25)", Math::SmoothStep(0.25f), 0.103515625f},
        {"SmoothStepFast(0.25)", Math::SmoothStepFast(0.25f), 0.15625f},
        {"SmoothStepFast(3)", Math::SmoothStepFast(3.0f), 1.0f},
        {"SmoothIn(0.25)", Math::SmoothIn(0.25f), 0.103515625f},
        {"SmoothOut(0)", Math::SmoothOut(0.0f), 1.0f},
        {"SmoothOut(1)", Math::SmoothOut(1.0f), 0.0f},
        {"SmoothOut(0.75)", Math::SmoothOut(0.75f), 0.103515625f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.value, c.expected) << c.what;
}

TEST(Math, SmoothInOutFactorEnvelope) {
    struct Case {
        float time, startIn, inDelta, startOut, outDelta, expected;
    };
    // The envelope is the rising curve times the falling one. In the last row the rise is at 1.5 /
    // 2 = 0.75 and the fall at 0.5 / 2 = 0.25; each contributes 0.896484375, and the product is
    // 0.80368423.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 4.0f, 2.0f, 0.0f},         // exactly at the start: still 0
        {0.0f, 1.0f, 1.0f, 4.0f, 2.0f, 0.0f},         // before
        {1.5f, 1.0f, 1.0f, 4.0f, 2.0f, 0.5f},         // half way up
        {3.0f, 1.0f, 1.0f, 4.0f, 2.0f, 1.0f},         // plateau
        {5.0f, 1.0f, 1.0f, 4.0f, 2.0f, 0.5f},         // half way down
        {6.0f, 1.0f, 1.0f, 4.0f, 2.0f, 0.0f},         // at the end
        {1.5f, 0.0f, 2.0f, 1.0f, 2.0f, 0.80368423f},  // ramps overlap: both multiply
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Math::SmoothInOutFactor(c.time, c.startIn, c.inDelta, c.startOut, c.outDelta), c.expected,
                    1e-6f)
            << "time " << c.time;
    }
}

TEST(Math, StepsTowardADesiredValueAreBounded) {
    // The result is the step to add, not the new value, and its size is capped by the third
    // argument: a gap of 10 gives 3, a gap of 2 gives 2, so the target is not overshot.
    EXPECT_EQ(Math::StepToDesiredValue(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(Math::StepToDesiredValue(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_EQ(Math::StepToDesiredValue(0.0f, 2.0f, 3.0f), 2.0f);

    const glm::vec3 a(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(Math::StepToDesiredVector3(a, a, 1.0f), glm::vec3(0.0f));
    const glm::vec3 far = Math::StepToDesiredVector3(a, a + glm::vec3(0.0f, 0.0f, 10.0f), 3.0f);
    EXPECT_NEAR(far.z, 3.0f, 1e-6f);
    EXPECT_NEAR(glm::length(far), 3.0f, 1e-6f);
    // The offset (0.3, 0.4) has length 0.5, below the limit of 3, so the whole offset is the step.
    const glm::vec3 near = Math::StepToDesiredVector3(a, a + glm::vec3(0.3f, 0.4f, 0.0f), 3.0f);
    EXPECT_NEAR(near.x, 0.3f, 1e-6f);
    EXPECT_NEAR(near.y, 0.4f, 1e-6f);
    // Below the normalising threshold the direction is unknown: no step.
    EXPECT_EQ(Math::StepToDesiredVector3(glm::vec3(0.0f), glm::vec3(1e-6f, 0.0f, 0.0f), 1.0f),
              glm::vec3(0.0f));

    const glm::vec4 black(0.0f, 0.0f, 0.0f, 1.0f);
    const glm::vec4 white(1.0f);
    EXPECT_EQ(Math::StepToDesiredColor(white, white, 0.1f), glm::vec4(0.0f));
    // Black to white is sqrt(3) long in red, green and blue, so a limit of half that moves each
    // channel by 0.5. Alpha is 1 on both sides and does not move.
    const glm::vec4 partStep = Math::StepToDesiredColor(black, white, std::sqrt(3.0f) / 2.0f);
    EXPECT_NEAR(partStep.r, 0.5f, 1e-6f);
    EXPECT_NEAR(partStep.a, 0.0f, 1e-6f);
    const glm::vec4 fullStep = Math::StepToDesiredColor(black, white, 5.0f);
    EXPECT_EQ(fullStep, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
}

TEST(Math, Random01StaysInRangeAndRepeatsWithTheSeed) {
    engine::Random::InitState(7);
    float first[64];
    for (float& v : first) {
        v = Math::Random01();
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
    // Seeding again with 7 must replay the same 64 values exactly, which is why they are compared
    // without a tolerance.
    engine::Random::InitState(7);
    for (float v : first)
        EXPECT_EQ(Math::Random01(), v);
}

TEST(Math, LineSegmentsIntersection) {
    struct Case {
        const char* what;
        glm::vec3 p1, p2, p3, p4;
        bool hits;
        glm::vec3 point;
    };
    // End points count as hits, but parallel segments do not, even when they lie on one line and
    // overlap. Only x and y take part, and the reported point has z = 0 whatever the inputs hold.
    const Case cases[] = {
        {"cross", {0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, true, {1, 1, 0}},
        {"z is ignored", {0, 0, 5}, {2, 2, 5}, {0, 2, -3}, {2, 0, 1}, true, {1, 1, 0}},
        {"touch at an end point", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, true, {1, 0, 0}},
        {"parallel", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, false, {0, 0, 0}},
        {"collinear", {0, 0, 0}, {1, 0, 0}, {0.5f, 0, 0}, {2, 0, 0}, false, {0, 0, 0}},
        {"lines cross beyond the second segment",
         {0, 0, 0},
         {2, 2, 0},
         {0, 2, 0},
         {0.5f, 1.5f, 0},
         false,
         {0, 0, 0}},
        {"lines cross beyond the first segment",
         {0, 0, 0},
         {0.5f, 0.5f, 0},
         {0, 2, 0},
         {2, 0, 0},
         false,
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The start value of 9 shows that the point is written on a miss too: it must come back as
        // zero rather than keep the old contents.
        glm::vec3 point(9.0f);
        EXPECT_EQ(Math::LineSegmentsIntersection(c.p1, c.p2, c.p3, c.p4, point), c.hits) << c.what;
        EXPECT_NEAR(glm::length(point - c.point), 0.0f, 1e-6f) << c.what;
    }
}

TEST_F(MathHandlers, MoveHandlerEdgeCases) {
    const glm::vec3 org(1.0f, 2.0f, 3.0f), dis(4.0f, 5.0f, 6.0f);
    glm::vec3 out(0.0f);
    // A negative timer means the motion has not begun. The position is the origin both ways, but
    // the ratio is 0 when moving in and 1 when moving out.
    EXPECT_EQ(Math::MoveHandler(true, org, dis, out, 1.0f, -0.1f), 0.0f);
    EXPECT_EQ(out, org);
    out = glm::vec3(0.0f);
    EXPECT_EQ(Math::MoveHandler(false, org, dis, out, 1.0f, -0.1f), 1.0f);
    EXPECT_EQ(out, org);

    // A gap of 0.005 counts as already arrived: the result is the exact destination with ratio 1,
    // in both directions.
    const glm::vec3 almost = org + glm::vec3(0.005f, 0.0f, 0.0f);
    for (bool in : {true, false}) {
        out = glm::vec3(0.0f);
        EXPECT_EQ(Math::MoveHandler(in, org, almost, out, 1.0f, 0.5f), 1.0f);
        EXPECT_EQ(out, almost);
    }
}

// 10 units at 1/60 s frames and factor 1: speed 60 units/s, arrival after 1/6 s.
TEST_F(MathHandlers, MoveHandlerMovingInRunsThenWobblesAroundTheDestination) {
    const glm::vec3 org(0.0f), dis(10.0f, 0.0f, 0.0f);
    const float arrival = 1.0f / 6.0f;
    struct Case {
        float timer, ratio, x;
    };
    // Half way is 60 units/s * 1/12 s = 5 units. A third of a second after arrival the ratio is 1
    // - 0.05 * 0.70710678 = 0.96464466, and it scales the whole distance of 10.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f},
        {arrival / 2.0f, 0.5f, 5.0f},
        {arrival, 1.0f, 10.0f},
        {arrival + 1.0f / 3.0f, 0.96464466f, 9.6464466f},  // the wobble: x = 1, a dip below the target
        {arrival + 2.0f, 1.0f, 10.0f},                     // settled
    };
    for (const Case& c : cases) {
        // The position starts without a value, so the handler has to write it on every path tested
        // here.
        glm::vec3 out;
        EXPECT_NEAR(Math::MoveHandler(true, org, dis, out, 1.0f, c.timer), c.ratio, 1e-4f) << c.timer;
        EXPECT_NEAR(out.x, c.x, 1e-3f) << c.timer;
        EXPECT_EQ(out.y, 0.0f);
    }
}

TEST_F(MathHandlers, MoveHandlerMovingOutWindsUpThenLeaves) {
    const glm::vec3 org(0.0f), dis(10.0f, 0.0f, 0.0f);
    struct Case {
        float factor, timer, ratio, x;
    };
    // While under way the ratio is 1 - x / 10, so x = -1.5 gives 1.15 and x = 4.5 gives 0.55. On
    // arrival it is -1, not the 0 this formula would give.
    const Case cases[] = {
        {1.0f, 0.05f, 1.15f, -1.5f},  // first 0.1 s: backwards
        {1.0f, 0.1f, 1.0f, 0.0f},    {1.0f, 0.15f, 0.55f, 4.5f},
        {0.5f, 0.3f, 0.55f, 4.5f},   // the factor enters twice: 30 units/s * 0.3 s * 0.5
        {1.0f, 0.3f, -1.0f, 10.0f},  // past the destination: stops there
    };
    for (const Case& c : cases) {
        glm::vec3 out;
        EXPECT_NEAR(Math::MoveHandler(false, org, dis, out, c.factor, c.timer), c.ratio, 1e-4f) << c.timer;
        EXPECT_NEAR(out.x, c.x, 1e-3f) << c.timer;
    }
}

// 1/60 s frames: the squash changes by 0.3 in 0.3 / (0.14142126 * 60) s.
TEST_F(MathHandlers, ScaleHandlerSquashesAndSpringsBack) {
    const float squash = 0.3f / (0.14142126f * 60.0f);
    struct Case {
        bool down;
        float timer, expected;
    };
    // The wobble is a tenth of the target scale times 0.70710678: 0.7 - 0.0495 = 0.6505 going down
    // and 1 + 0.0707 = 1.0707 coming back up.
    const Case cases[] = {
        {true, 0.0f, 1.0f},           {true, squash / 2.0f, 0.85f},
        {true, squash, 0.7f},         {true, squash + 1.0f / 3.0f, 0.65050253f},  // wobble below 0.7
        {true, squash + 2.0f, 0.7f},  {false, 0.0f, 0.7f},
        {false, squash, 1.0f},        {false, squash + 1.0f / 3.0f, 1.0707107f},  // wobble above 1
        {false, squash + 2.0f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Math::ScaleHandler(c.down, 123.0f, c.timer), c.expected, 1e-4f)
            << (c.down ? "down " : "up ") << c.timer;
    }
}

TEST(Math, ScaleHandler2WobblesAndDiesOut) {
    const float amp = 0.3f;
    EXPECT_EQ(Math::ScaleHandler2(true, -0.1f, amp), 0.0f);
    // At time 0 the swing is already 0.3 * 0.70710678 = 0.212, upwards for false and downwards for
    // true. From a third of a second on the scale is exactly 1.
    EXPECT_NEAR(Math::ScaleHandler2(false, 0.0f, amp), 1.0f + amp * 0.70710678f, 1e-5f);
    EXPECT_NEAR(Math::ScaleHandler2(true, 0.0f, amp), 1.0f - amp * 0.70710678f, 1e-5f);
    for (float timer : {1.0f / 3.0f, 0.5f, 10.0f}) {
        EXPECT_EQ(Math::ScaleHandler2(false, timer, amp), 1.0f) << timer;
        EXPECT_EQ(Math::ScaleHandler2(true, timer, amp), 1.0f) << timer;
    }
}

// Before the first frame, or with the time scale at 0, the frame time is 0.
TEST_F(MathHandlers, StoppedTimeKeepsTheHandlersFinite) {
    // Undoes the frame begun by SetUp. The handlers' speeds depend on the frame time, so a time of
    // 0 must not turn into an infinity or NaN in position or scale.
    engine::Time::Reset();
    const glm::vec3 org(0.0f), dis(10.0f, 0.0f, 0.0f);
    for (bool flag : {true, false}) {
        for (float timer : {0.0f, 0.05f, 1.0f}) {
            glm::vec3 out;
            EXPECT_TRUE(std::isfinite(Math::MoveHandler(flag, org, dis, out, 1.0f, timer)));
            EXPECT_TRUE(std::isfinite(out.x)) << timer;
            EXPECT_TRUE(std::isfinite(Math::ScaleHandler(flag, 1.0f, timer))) << timer;
        }
    }
    glm::vec3 out;
    Math::MoveHandler(true, org, dis, out, 1.0f, 0.0f);
    EXPECT_EQ(out, org);
    EXPECT_EQ(Math::ScaleHandler(true, 1.0f, 0.0f), 1.0f);
}

TEST(Math, StudioNameCarriesTheSameHelpers) {
    EXPECT_EQ(KR::Math::PIf, 3.1415927f);
    EXPECT_EQ(KR::Math::TWIRLET_SCALE_H_DOWN_FACTOR, 0.7f);
    EXPECT_EQ(KR::Math::ScaleHandler2(false, 0.1f, 0.2f), Math::ScaleHandler2(false, 0.1f, 0.2f));
    EXPECT_EQ(KR::Math::SmoothStep(0.3f), Math::SmoothStep(0.3f));
}

}  // namespace
