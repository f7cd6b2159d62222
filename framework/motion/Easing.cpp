/*
 * Evaluates easing curves by two dispatches: H::Get selects the family, whose Get hands over to
 * Pick to select In, Out or InOut. The InOut curves join a half-size In to a half-size Out,
 * meeting at 0.5 when k is 0.5. Many do this by doubling k into j, with j below 1 as the first
 * half.
 */
#include "framework/motion/Easing.h"

#include <cmath>

namespace MovHelper {
namespace {

constexpr float PI = Easing::PI;

float Pow2(float x) {
    return std::pow(2.0f, x);
}

// The shared body of every family's Get.
template <typename Family>
float Pick(MovType mType, float k) {
    // Family is bound at compile time and must supply static In, Out and InOut. Invalid falls to
    // the default and gives linear motion.
    switch (mType) {
        case MovType::In:
            return Family::In(k);
        case MovType::Out:
            return Family::Out(k);
        case MovType::InOut:
            return Family::InOut(k);
        default:
            return k;
    }
}

}  // namespace

float Easing::Linear(float k) {
    return k;
}

// Quadratic

float Easing::Quadratic::In(float k) {
    return k * k;
}
// Expanded form of 1 - (1 - k)^2: k = 0.5 gives 0.75.
float Easing::Quadratic::Out(float k) {
    return k * (2.0f - k);
}
float Easing::Quadratic::InOut(float k) {
    const float j = k * 2.0f;
    if (j < 1.0f)
        return 0.5f * j * j;
    // At k = 0.75, j is 1.5 and the result -0.5 * (0.5 * -1.5 - 1) = 0.875.
    return -0.5f * ((j - 1.0f) * (j - 3.0f) - 1.0f);
}
float Easing::Quadratic::Get(MovType mType, float k) {
    return Pick<Quadratic>(mType, k);
}

// Cubic

float Easing::Cubic::In(float k) {
    return k * k * k;
}
float Easing::Cubic::Out(float k) {
    // m runs from -1 to 0, so its cube climbs from -1 to 0 and adding 1 lands on the end value: k
    // = 0.5 gives 0.875.
    const float m = k - 1.0f;
    return m * m * m + 1.0f;
}
float Easing::Cubic::InOut(float k) {
    const float j = k * 2.0f;
    if (j < 1.0f)
        return 0.5f * j * j * j;
    const float m = j - 2.0f;
    return 0.5f * (m * m * m + 2.0f);
}
float Easing::Cubic::Get(MovType mType, float k) {
    return Pick<Cubic>(mType, k);
}

// Quartic

float Easing::Quartic::In(float k) {
    return k * k * k * k;
}
float Easing::Quartic::Out(float k) {
    const float m = k - 1.0f;
    // An even power loses the sign of m, so it is subtracted from 1 here, where the odd powers are
    // added: k = 0.5 gives 0.9375.
    return 1.0f - m * m * m * m;
}
float Easing::Quartic::InOut(float k) {
    const float j = k * 2.0f;
    if (j < 1.0f)
        return 0.5f * j * j * j * j;
    const float m = j - 2.0f;
    return -0.5f * (m * m * m * m - 2.0f);
}
float Easing::Quartic::Get(MovType mType, float k) {
    return Pick<Quartic>(mType, k);
}

// Quintic

float Easing::Quintic::In(float k) {
    return k * k * k * k * k;
}
float Easing::Quintic::Out(float k) {
    const float m = k - 1.0f;
    return m * m * m * m * m + 1.0f;
}
float Easing::Quintic::InOut(float k) {
    const float j = k * 2.0f;
    if (j < 1.0f)
        return 0.5f * j * j * j * j * j;
    // Shifts the second half to m = -1..0. At j = 1 this gives 0.5 * (-1 + 2) = 0.5, level with
    // the first half.
    const float m = j - 2.0f;
    return 0.5f * (m * m * m * m * m + 2.0f);
}
float Easing::Quintic::Get(MovType mType, float k) {
    return Pick<Quintic>(mType, k);
}

// Sinusoidal

float Easing::Sinusoidal::In(float k) {
    return 1.0f - std::cos(k * PI * 0.5f);
}
float Easing::Sinusoidal::Out(float k) {
    return std::sin(k * PI * 0.5f);
}
float Easing::Sinusoidal::InOut(float k) {
    // One half-cosine covers both halves, so no branch is needed: k = 0.25 gives about 0.146.
    return 0.5f * (1.0f - std::cos(k * PI));
}
float Easing::Sinusoidal::Get(MovType mType, float k) {
    return Pick<Sinusoidal>(mType, k);
}

// Exponential

float Easing::Exponential::In(float k) {
    // The power never reaches zero: without this test the curve would start at 2^-10, about
    // 0.00098.
    if (k == 0.0f)
        return 0.0f;
    return Pow2(10.0f * (k - 1.0f));
}
float Easing::Exponential::Out(float k) {
    // Likewise, the formula alone would stop at about 0.99902.
    if (k == 1.0f)
        return 1.0f;
    return 1.0f - Pow2(-10.0f * k);
}
float Easing::Exponential::InOut(float k) {
    if (k == 0.0f)
        return 0.0f;
    if (k == 1.0f)
        return 1.0f;
    // k = 0.25 gives 0.5 * 2^-5 = 0.015625, and k = 0.75 mirrors it at 0.984375.
    const float j = k * 2.0f;
    if (j < 1.0f)
        return 0.5f * Pow2(10.0f * (j - 1.0f));
    return 0.5f * (2.0f - Pow2(-10.0f * (j - 1.0f)));
}
float Easing::Exponential::Get(MovType mType, float k) {
    return Pick<Exponential>(mType, k);
}

// Circular

float Easing::Circular::In(float k) {
    // A quarter circle: k = 0.6 gives 1 - 0.8 = 0.2. With k outside -1..1 the root's argument is
    // negative and the result NaN.
    return 1.0f - std::sqrt(1.0f - k * k);
}
float Easing::Circular::Out(float k) {
    const float m = k - 1.0f;
    return std::sqrt(1.0f - m * m);
}
// Defined for k from -0.5 to 1.5; beyond that the roots give NaN.
float Easing::Circular::InOut(float k) {
    const float j = k * 2.0f;
    if (j < 1.0f)
        return -0.5f * (std::sqrt(1.0f - j * j) - 1.0f);
    const float m = j - 2.0f;
    return 0.5f * (std::sqrt(1.0f - m * m) + 1.0f);
}
float Easing::Circular::Get(MovType mType, float k) {
    return Pick<Circular>(mType, k);
}

// Elastic: amplitude 1, period 0.4, phase offset a quarter period.

namespace {
constexpr float kElasticPeriod = 0.4f;
constexpr float kElasticPhase = 0.1f;

float ElasticWave(float x) {
    // The phase makes the wave -1 at x = 0, which lets Out leave from 0 and In arrive at 1 without
    // a jump.
    return std::sin((x - kElasticPhase) * (2.0f * PI) / kElasticPeriod);
}
}  // namespace

float Easing::Elastic::In(float k) {
    if (k == 0.0f)
        return 0.0f;
    // The formula already comes to 1 here apart from rounding; at k = 0 it would give about
    // -0.00098, hence the test above.
    if (k == 1.0f)
        return 1.0f;
    return -Pow2(10.0f * (k - 1.0f)) * ElasticWave(k - 1.0f);
}
float Easing::Elastic::Out(float k) {
    if (k == 0.0f)
        return 0.0f;
    if (k == 1.0f)
        return 1.0f;
    // Swings past the target: k = 0.2 gives 0.25 * 1 + 1 = 1.25.
    return Pow2(-10.0f * k) * ElasticWave(k) + 1.0f;
}
float Easing::Elastic::InOut(float k) {
    const float j = k * 2.0f;
    // a runs from -1 to 1, and at a = 0 both branches give 0.5.
    const float a = j - 1.0f;
    if (j < 1.0f)
        return -0.5f * Pow2(10.0f * a) * ElasticWave(a);
    return 0.5f * Pow2(-10.0f * a) * ElasticWave(a) + 1.0f;
}
float Easing::Elastic::Get(MovType mType, float k) {
    return Pick<Elastic>(mType, k);
}

// Back

float Easing::Back::In(float k) {
    // Negative until k reaches s / (s + 1), about 0.63: k = 0.5 gives about -0.088. Users of the
    // result must accept values outside 0..1.
    return k * k * ((s + 1.0f) * k - s);
}
float Easing::Back::Out(float k) {
    const float m = k - 1.0f;
    return m * m * ((s + 1.0f) * m + s) + 1.0f;
}
float Easing::Back::InOut(float k) {
    const float j = k * 2.0f;
    // The larger s2 offsets the halved scale: k = 0.25 still dips to about -0.1.
    if (j < 1.0f)
        return 0.5f * (j * j * ((s2 + 1.0f) * j - s2));
    const float m = j - 2.0f;
    return 0.5f * (m * m * ((s2 + 1.0f) * m + s2) + 2.0f);
}
float Easing::Back::Get(MovType mType, float k) {
    return Pick<Back>(mType, k);
}

// Bounce: breakpoints in elevenths of the way (2.75 = 11/4).

float Easing::Bounce::In(float k) {
    // Out turned end for end, so the small bounces come first.
    return 1.0f - Out(1.0f - k);
}
// 7.5625 is 2.75 squared, so each parabola reaches 1 at its breakpoint. The added constants are
// the low points between touches: k = 0.5 falls in the second arc and gives 0.015625 + 0.75 =
// 0.765625.
float Easing::Bounce::Out(float k) {
    if (k < 1.0f / 2.75f)
        return 7.5625f * k * k;
    if (k < 2.0f / 2.75f) {
        const float m = k - 1.5f / 2.75f;
        return 7.5625f * m * m + 0.75f;
    }
    if (k < 2.5f / 2.75f) {
        const float m = k - 2.25f / 2.75f;
        return 7.5625f * m * m + 0.9375f;
    }
    const float m = k - 2.625f / 2.75f;
    return 7.5625f * m * m + 0.984375f;
}
float Easing::Bounce::InOut(float k) {
    if (k < 0.5f)
        return 0.5f * (1.0f - Out(1.0f - 2.0f * k));
    return 0.5f * Out(2.0f * k - 1.0f) + 0.5f;
}
float Easing::Bounce::Get(MovType mType, float k) {
    return Pick<Bounce>(mType, k);
}

// Dispatch

float H::Get(Easing::EasingType easingType, MovType movType, float k) {
    // A new EasingType without a case here silently becomes linear.
    switch (easingType) {
        case Easing::EasingType::Quadratic:
            return Easing::Quadratic::Get(movType, k);
        case Easing::EasingType::Cubic:
            return Easing::Cubic::Get(movType, k);
        case Easing::EasingType::Quartic:
            return Easing::Quartic::Get(movType, k);
        case Easing::EasingType::Quintic:
            return Easing::Quintic::Get(movType, k);
        case Easing::EasingType::Sinusoidal:
            return Easing::Sinusoidal::Get(movType, k);
        case Easing::EasingType::Exponential:
            return Easing::Exponential::Get(movType, k);
        case Easing::EasingType::Circular:
            return Easing::Circular::Get(movType, k);
        case Easing::EasingType::Elastic:
            return Easing::Elastic::Get(movType, k);
        case Easing::EasingType::Back:
            return Easing::Back::Get(movType, k);
        case Easing::EasingType::Bounce:
            return Easing::Bounce::Get(movType, k);
        default:
            // Linear and anything outside the known families.
            return k;
    }
}

}  // namespace MovHelper
