/*
 * Checks the easing curves, plain functions taking elapsed time, start value, total change and
 * duration, in that order. One test runs every curve family through a table of function pointers
 * and checks both ends; another compares single points with values worked out by hand. The last
 * confirms that the KR namespace gives the same results as the Tesmoor one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/motion/Tween.h"

namespace {

namespace TT = Tesmoor::Tween;

using Ease = float (*)(float, float, float, float);

// One curve family by name, so that a failure inside the shared loop can say which family broke.
struct Curve {
    std::string name;
    Ease in, out, inOut;
};

template <typename C>
Curve Make(std::string name) {
    // The addresses convert to plain function pointers only if the members are static and share
    // the four-float signature, so a new family must offer all three in that form.
    return {std::move(name), &C::EaseIn, &C::EaseOut, &C::EaseInOut};
}

// A family left out of this list is not covered by the end-point test.
std::vector<Curve> Curves() {
    return {Make<TT::Back>("Back"),     Make<TT::Bounce>("Bounce"),   Make<TT::Circ>("Circ"),
            Make<TT::Cubic>("Cubic"),   Make<TT::Elastic>("Elastic"), Make<TT::Expo>("Expo"),
            Make<TT::Linear>("Linear"), Make<TT::Quad>("Quad"),       Make<TT::Quart>("Quart"),
            Make<TT::Quint>("Quint"),   Make<TT::Sine>("Sine")};
}

TEST(Tween, RunsFromStartValueToStartPlusChange) {
    // A negative change and a duration other than 1 catch curves that work only on the unit range.
    // The runs go from 10 to 6.
    const float b = 10.0f, c = -4.0f, d = 2.5f;
    for (const Curve& curve : Curves()) {
        SCOPED_TRACE(curve.name);
        for (Ease ease : {curve.in, curve.out, curve.inOut}) {
            EXPECT_NEAR(ease(0.0f, b, c, d), b, 1e-5f);
            EXPECT_NEAR(ease(d, b, c, d), b + c, 1e-5f);
        }
    }
    // Elastic and Expo hit their ends exactly by their end tests.
    for (Ease ease : {&TT::Elastic::EaseIn, &TT::Elastic::EaseOut, &TT::Elastic::EaseInOut, &TT::Expo::EaseIn,
                      &TT::Expo::EaseInOut}) {
        // Expo.EaseOut is missing from this list and Expo.EaseIn from the next; at those ends they
        // are held only to the tolerance used above.
        EXPECT_EQ(ease(0.0f, b, c, d), b);
    }
    for (Ease ease : {&TT::Elastic::EaseIn, &TT::Elastic::EaseOut, &TT::Elastic::EaseInOut,
                      &TT::Expo::EaseOut, &TT::Expo::EaseInOut}) {
        EXPECT_EQ(ease(d, b, c, d), b + c);
    }
}

TEST(Tween, KnownMidpoints) {
    struct Case {
        const char* what;
        float value;
        float expected;
    };
    // The rows can be redone by hand. Quad.EaseIn at half time is 10 + 20 * 0.25 = 15, and EaseOut
    // is 10 + 20 * 0.75 = 25. Expo.EaseIn is 64 * 2^-5 = 2. Bounce.EaseIn mirrors EaseOut, 1 -
    // 0.765625 = 0.234375, and its InOut at a quarter is half of that.
    const Case cases[] = {
        {"Linear.easeNone", TT::Linear::easeNone(1.0f, 2.0f, 4.0f, 2.0f), 4.0f},
        {"Quad.EaseIn", TT::Quad::EaseIn(1.0f, 10.0f, 20.0f, 2.0f), 15.0f},
        {"Quad.EaseOut", TT::Quad::EaseOut(1.0f, 10.0f, 20.0f, 2.0f), 25.0f},
        {"Cubic.EaseInOut", TT::Cubic::EaseInOut(0.5f, 0.0f, 8.0f, 2.0f), 0.5f},
        {"Quart.EaseIn", TT::Quart::EaseIn(1.0f, 0.0f, 16.0f, 2.0f), 1.0f},
        {"Quint.EaseOut", TT::Quint::EaseOut(1.0f, 0.0f, 32.0f, 2.0f), 31.0f},
        {"Sine.EaseInOut", TT::Sine::EaseInOut(1.0f, 3.0f, 2.0f, 2.0f), 4.0f},
        {"Circ.EaseIn", TT::Circ::EaseIn(0.5f, 0.0f, 1.0f, 1.0f), 0.13397460f},
        {"Expo.EaseIn", TT::Expo::EaseIn(1.0f, 0.0f, 64.0f, 2.0f), 2.0f},
        {"Expo.EaseInOut", TT::Expo::EaseInOut(1.5f, 0.0f, 1.0f, 2.0f), 0.984375f},
        {"Back.EaseOut", TT::Back::EaseOut(0.5f, 0.0f, 1.0f, 1.0f), 1.0876975f},
        {"Back.EaseInOut", TT::Back::EaseInOut(0.5f, 0.0f, 1.0f, 1.0f), 0.5f},
        {"Bounce.EaseOut", TT::Bounce::EaseOut(0.5f, 0.0f, 1.0f, 1.0f), 0.765625f},
        {"Bounce.EaseIn", TT::Bounce::EaseIn(0.5f, 0.0f, 1.0f, 1.0f), 0.234375f},
        {"Bounce.EaseInOut", TT::Bounce::EaseInOut(0.25f, 0.0f, 1.0f, 1.0f), 0.1171875f},
        // Elastic: amplitude c, period 0.3 d (0.45 d in InOut).
        {"Elastic.EaseIn", TT::Elastic::EaseIn(0.5f, 0.0f, 1.0f, 1.0f), -0.015625f},
        {"Elastic.EaseOut", TT::Elastic::EaseOut(0.5f, 0.0f, 1.0f, 1.0f), 1.015625f},
        {"Elastic.EaseInOut", TT::Elastic::EaseInOut(0.25f, 0.0f, 1.0f, 1.0f), 0.0119694f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.value, c.expected, 1e-5f) << c.what;
}

TEST(Tween, StudioNamespaceCarriesTheSameCurves) {
    // Compared for exact equality, so both namespaces have to arrive at the same float and not
    // merely a similar curve.
    EXPECT_EQ(KR::Tween::Bounce::EaseOut(0.7f, 1.0f, 2.0f, 1.0f),
              TT::Bounce::EaseOut(0.7f, 1.0f, 2.0f, 1.0f));
    EXPECT_EQ(KR::Tween::Elastic::EaseInOut(0.3f, 0.0f, 1.0f, 1.0f),
              TT::Elastic::EaseInOut(0.3f, 0.0f, 1.0f, 1.0f));
    // A quarter of the duration gives a quarter of the change, which also fixes the order of the
    // arguments.
    EXPECT_EQ(KR::Tween::Linear::easeNone(1.0f, 0.0f, 1.0f, 4.0f), 0.25f);
    EXPECT_EQ(KR::Tween::Sine::PI, 3.1415927f);
}

}  // namespace
