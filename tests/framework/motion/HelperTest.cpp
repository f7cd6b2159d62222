/*
 * Holds Tesmoor::Helper and KR::KRHelper to the same expected results for signed angles, angle
 * wrapping and the online check. The angle functions are pure and run from tables in degrees. The
 * online check instead reads process-wide reachability, which the test sets before each pair of
 * calls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Application.h"
#include "framework/motion/Helper.h"
#include "framework/motion/KRHelper.h"

namespace {

using KR::KRHelper;
using Tesmoor::Helper;

TEST(Helper, GetAngleIsSignedBySide) {
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    struct Case {
        glm::vec3 dir;
        float expected;
    };
    const Case cases[] = {
        {{1, 0, 0}, -90.0f},  {{-1, 0, 0}, 90.0f}, {{0, 5, 0}, 0.0f},
        {{0, -1, 0}, 180.0f}, {{1, 1, 0}, -45.0f}, {{-2, 2, 0}, 45.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Helper::GetAngle(c.dir, up), c.expected, 1e-3f) << c.dir.x << "," << c.dir.y;
        EXPECT_NEAR(KRHelper::GetAngle(c.dir, up), c.expected, 1e-3f);
    }
    // With two points the direction runs from the first to the second: (2, 2) - (1, 1) = (1, 1)
    // lies right of up and gives -45, while (0, 2) - (1, 1) = (-1, 1) lies left and gives 45.
    EXPECT_NEAR(Helper::GetAngle(glm::vec3(1, 1, 0), glm::vec3(2, 2, 0), up), -45.0f, 1e-3f);
    EXPECT_NEAR(KRHelper::GetAngle(glm::vec3(1, 1, 0), glm::vec3(0, 2, 0), up), 45.0f, 1e-3f);
}

// A direction along forward whose normalised dot product rounds to just above 1.
TEST(Helper, GetAngleOfADirectionAlongForwardIsZeroNotNaN) {
    glm::vec3 forward(std::sin(0.002f), std::cos(0.002f), 0.0f);
    forward /= glm::length(forward);
    const float angle = Helper::GetAngle(forward * 0.3f, forward);
    EXPECT_FALSE(std::isnan(angle));
    EXPECT_NEAR(angle, 0.0f, 0.05f);
}

TEST(Helper, AngleWrapping) {
    struct Case {
        float angle, positive, negative, normal;
    };
    // The positive form adds 360 below zero, the negative form subtracts 360 above 180, and the
    // normal form does whichever applies: -190 becomes 170 and 190 becomes -170. Both 180 and -180
    // stay as they are.
    const Case cases[] = {
        {-90.0f, 270.0f, -90.0f, -90.0f},    {90.0f, 90.0f, 90.0f, 90.0f},
        {270.0f, 270.0f, -90.0f, -90.0f},    {180.0f, 180.0f, 180.0f, 180.0f},
        {-180.0f, 180.0f, -180.0f, -180.0f}, {190.0f, 190.0f, -170.0f, -170.0f},
        {-190.0f, 170.0f, -190.0f, 170.0f},  {600.0f, 600.0f, 240.0f, 240.0f},  // one wrap step only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(Helper::GetPositiveAngle(c.angle), c.positive);
        EXPECT_EQ(KRHelper::GetPositiveAngle(c.angle), c.positive);
        EXPECT_EQ(Helper::GetNegativeAngle(c.angle), c.negative);
        EXPECT_EQ(KRHelper::GetNegativeAngle(c.angle), c.negative);
        EXPECT_EQ(Helper::GetNormalizeAngle(c.angle), c.normal);
        EXPECT_EQ(KRHelper::GetNormalAngle(c.angle), c.normal);
    }
    EXPECT_EQ(Helper::GetNegativeAngle(glm::vec3(355.5f, 10.0f, 181.0f)), glm::vec3(-4.5f, 10.0f, -179.0f));
}

TEST(Helper, IsOnlineFollowsReachability) {
    using R = engine::Application::Reachability;
    for (R r : {R::NotReachable, R::ViaCarrier, R::ViaLocalArea}) {
        engine::Application::SetInternetReachability(r);
        EXPECT_EQ(Helper::IsOnline(), r != R::NotReachable);
        EXPECT_EQ(KRHelper::IsOnline(), r != R::NotReachable);
    }
    // The setting outlives this test, so it is left reachable for tests that run later.
    engine::Application::SetInternetReachability(R::ViaLocalArea);
}

}  // namespace
