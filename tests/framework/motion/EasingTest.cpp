/*
 * Checks the easing curves, which turn a progress k into an eased value, usually from 0 to 1. One
 * table holds the ten families that have In, Out and InOut variants, and the general tests walk
 * through it, so a family added there is covered by them too. Single values, overshoot and
 * breakpoints are checked on the curves directly. The last tests compare the two ways of choosing
 * a curve at run time, Get of a family and H::Get with a family type, with direct calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "framework/motion/Easing.h"

namespace {

using MovHelper::Easing;
using MovHelper::H;
using MovHelper::MovType;
using EasingType = Easing::EasingType;

// One family's functions behind a common shape, so that a loop can treat unrelated types alike.
// The type is the key by which H::Get finds the same family.
struct Family {
    std::string name;
    EasingType type;
    std::function<float(MovType, float)> get;
    float (*in)(float);
    float (*out)(float);
    float (*inOut)(float);
};

// Takes the addresses of F's functions, so a family that lacks one of the four does not compile.
template <typename F>
Family Make(std::string name, EasingType type) {
    return {std::move(name), type, &F::Get, &F::In, &F::Out, &F::InOut};
}

const std::vector<Family>& Families() {
    // Built on the first call and shared afterwards. Linear is a single function without variants
    // and so has no row.
    static const std::vector<Family> families = {
        Make<Easing::Quadratic>("Quadratic", EasingType::Quadratic),
        Make<Easing::Cubic>("Cubic", EasingType::Cubic),
        Make<Easing::Quartic>("Quartic", EasingType::Quartic),
        Make<Easing::Quintic>("Quintic", EasingType::Quintic),
        Make<Easing::Sinusoidal>("Sinusoidal", EasingType::Sinusoidal),
        Make<Easing::Exponential>("Exponential", EasingType::Exponential),
        Make<Easing::Circular>("Circular", EasingType::Circular),
        Make<Easing::Elastic>("Elastic", EasingType::Elastic),
        Make<Easing::Back>("Back", EasingType::Back),
        Make<Easing::Bounce>("Bounce", EasingType::Bounce),
    };
    return families;
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (const Family& f : Families()) {
        SCOPED_TRACE(f.name);
        EXPECT_NEAR(f.in(0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(f.in(1.0f), 1.0f, 1e-6f);
        EXPECT_NEAR(f.out(0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(f.out(1.0f), 1.0f, 1e-6f);
        // Elastic's InOut misses its ends by 0.00048828125, which is 1/2048 and far above the
        // tolerance. The table of known values below holds those two results.
        if (f.type != EasingType::Elastic) {
            EXPECT_NEAR(f.inOut(0.0f), 0.0f, 1e-6f);
            EXPECT_NEAR(f.inOut(1.0f), 1.0f, 1e-6f);
        }
    }
    // Exponential and Elastic reach their ends by explicit tests, exactly.
    EXPECT_EQ(Easing::Exponential::In(0.0f), 0.0f);
    EXPECT_EQ(Easing::Exponential::Out(1.0f), 1.0f);
    EXPECT_EQ(Easing::Exponential::InOut(0.0f), 0.0f);
    EXPECT_EQ(Easing::Exponential::InOut(1.0f), 1.0f);
    EXPECT_EQ(Easing::Elastic::In(0.0f), 0.0f);
    EXPECT_EQ(Easing::Elastic::In(1.0f), 1.0f);
    EXPECT_EQ(Easing::Elastic::Out(0.0f), 0.0f);
    EXPECT_EQ(Easing::Elastic::Out(1.0f), 1.0f);
}

TEST(Easing, KnownMidpoints) {
    struct Case {
        const char* what;
        float value;
        float expected;
    };
    // The values follow from the formulas. Quintic.InOut(0.25) is 16 * 0.25^5 = 0.015625, and at
    // 0.75 it is the mirror image, 1 - 0.015625 = 0.984375. Bounce.In(0.5) is 1 - Bounce.Out(0.5)
    // = 0.234375, and Bounce.InOut(0.25) is half of that.
    const Case cases[] = {
        {"Linear(0.3)", Easing::Linear(0.3f), 0.3f},
        {"Quadratic.In(0.5)", Easing::Quadratic::In(0.5f), 0.25f},
        {"Quadratic.Out(0.5)", Easing::Quadratic::Out(0.5f), 0.75f},
        {"Quadratic.InOut(0.75)", Easing::Quadratic::InOut(0.75f), 0.875f},
        {"Cubic.In(0.5)", Easing::Cubic::In(0.5f), 0.125f},
        {"Cubic.InOut(0.25)", Easing::Cubic::InOut(0.25f), 0.0625f},
        {"Quartic.Out(0.5)", Easing::Quartic::Out(0.5f), 0.9375f},
        {"Quintic.InOut(0.25)", Easing::Quintic::InOut(0.25f), 0.015625f},
        {"Quintic.InOut(0.75)", Easing::Quintic::InOut(0.75f), 0.984375f},
        {"Sinusoidal.Out(0.5)", Easing::Sinusoidal::Out(0.5f), 0.70710677f},
        {"Sinusoidal.InOut(0.5)", Easing::Sinusoidal::InOut(0.5f), 0.5f},
        {"Exponential.In(0.5)", Easing::Exponential::In(0.5f), 0.03125f},
        {"Exponential.InOut(0.75)", Easing::Exponential::InOut(0.75f), 0.984375f},
        {"Circular.In(0.5)", Easing::Circular::In(0.5f), 0.13397460f},
        {"Circular.InOut(0.5)", Easing::Circular::InOut(0.5f), 0.5f},
        {"Back.In(0.5)", Easing::Back::In(0.5f), -0.0876975f},
        {"Back.Out(0.5)", Easing::Back::Out(0.5f), 1.0876975f},
        {"Bounce.Out(0.5)", Easing::Bounce::Out(0.5f), 0.765625f},
        {"Bounce.In(0.5)", Easing::Bounce::In(0.5f), 0.234375f},
        {"Bounce.InOut(0.25)", Easing::Bounce::InOut(0.25f), 0.1171875f},
        {"Elastic.InOut(0)", Easing::Elastic::InOut(0.0f), -0.00048828125f},
        {"Elastic.InOut(0.5)", Easing::Elastic::InOut(0.5f), 0.5f},
        {"Elastic.InOut(1)", Easing::Elastic::InOut(1.0f), 1.00048828125f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.value, c.expected, 2e-6f) << c.what;
}

TEST(Easing, InputsAreNotClamped) {
    // Outside 0 to 1 the formula simply goes on: 2 squared is 4, and -1 cubed is -1. A caller that
    // needs the range must clamp k itself.
    EXPECT_FLOAT_EQ(Easing::Quadratic::In(2.0f), 4.0f);
    EXPECT_FLOAT_EQ(Easing::Cubic::In(-1.0f), -1.0f);
}

TEST(Easing, BackOvershootsAndElasticOscillates) {
    float backInMin = 1.0f, backOutMax = 0.0f;
    float elasticInMin = 1.0f, elasticOutMax = 0.0f;
    // Samples k at 101 points, both ends included. The extremes lie between the ends, so looking
    // at 0 and 1 alone would not find them.
    for (int i = 0; i <= 100; ++i) {
        const float k = i / 100.0f;
        backInMin = std::min(backInMin, Easing::Back::In(k));
        backOutMax = std::max(backOutMax, Easing::Back::Out(k));
        elasticInMin = std::min(elasticInMin, Easing::Elastic::In(k));
        elasticOutMax = std::max(elasticOutMax, Easing::Elastic::Out(k));
    }
    EXPECT_LT(backInMin, -0.09f);  // dips about 10% below the start
    EXPECT_GT(backOutMax, 1.09f);
    EXPECT_LT(elasticInMin, 0.0f);
    EXPECT_GT(elasticOutMax, 1.0f);
    EXPECT_FLOAT_EQ(Easing::Back::s2, Easing::Back::s * 1.525f);
}

TEST(Easing, BounceTouchesTheEndAtEveryBreakpoint) {
    // About 0.364, 0.727 and 0.909, where one parabola of the bounce hands over to the next.
    for (float breakpoint : {1.0f / 2.75f, 2.0f / 2.75f, 2.5f / 2.75f}) {
        SCOPED_TRACE(breakpoint);
        EXPECT_NEAR(Easing::Bounce::Out(breakpoint), 1.0f, 1e-5f);
        // The nearest float below the breakpoint still belongs to the parabola on the left. Being
        // close to 1 on both sides shows that the curve has no jump there.
        EXPECT_NEAR(Easing::Bounce::Out(std::nextafter(breakpoint, 0.0f)), 1.0f, 1e-5f);
    }
    EXPECT_NEAR(Easing::Bounce::Out(1.0f), 1.0f, 1e-6f);
}

TEST(Easing, GetPicksTheVariantByMovementType) {
    for (const Family& f : Families()) {
        SCOPED_TRACE(f.name);
        // InOut changes its formula at the middle, so there is one value on each side and the
        // middle itself.
        for (float k : {0.2f, 0.5f, 0.8f}) {
            // Compared exactly, without a tolerance, because Get should run the very same
            // function.
            EXPECT_EQ(f.get(MovType::In, k), f.in(k));
            EXPECT_EQ(f.get(MovType::Out, k), f.out(k));
            EXPECT_EQ(f.get(MovType::InOut, k), f.inOut(k));
            // A movement type that names no variant gives k back unchanged, as if the motion were
            // linear.
            EXPECT_EQ(f.get(MovType::Invalid, k), k);
            EXPECT_EQ(H::Get(f.type, MovType::Out, k), f.out(k));
            EXPECT_EQ(H::Get(f.type, MovType::Invalid, k), k);
        }
    }
}

TEST(Easing, DispatchReturnsKForLinearAndUnknownFamilies) {
    // Cast from plain numbers to reach values that name no family. The result is k itself, so an
    // unknown type still moves from start to end.
    for (int type : {0, 11, -1}) {
        for (MovType mov : {MovType::In, MovType::Out, MovType::InOut}) {
            EXPECT_EQ(H::Get(static_cast<EasingType>(type), mov, 0.3f), 0.3f) << type;
        }
    }
}

}  // namespace
