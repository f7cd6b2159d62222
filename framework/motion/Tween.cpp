/*
 * Computes eased values from elapsed time, start, change and duration, keeping no state between
 * calls. Back, Circ, Cubic, Quad, Quart, Quint and Sine pass normalised time to a shared curve and
 * scale its result onto the value range. Bounce, Elastic, Expo and Linear work out their formulas
 * here, and their end tests and segment limits decide which values are exact.
 */
#include "framework/motion/Tween.h"

#include <cmath>

#include "framework/motion/Easing.h"

namespace Tesmoor::Tween {
namespace {

using MovHelper::Easing;

// b + c * curve(t / d): the plain families are the normalised curves scaled onto the value range.
template <float (*Curve)(float)>
float Scaled(float t, float b, float c, float d) {
    // For t = 1, b = 10, c = 20 and d = 4 the curve receives 0.25; if it returns 0.0625 the result
    // is 11.25. The duration must not be zero.
    return b + c * Curve(t / d);
}

float Pow2(float x) {
    return std::pow(2.0f, x);
}

}  // namespace

// Back: the overshoots 1.70158 and 1.70158 * 1.525.

float Back::EaseIn(float t, float b, float c, float d) {
    return Scaled<Easing::Back::In>(t, b, c, d);
}
float Back::EaseOut(float t, float b, float c, float d) {
    return Scaled<Easing::Back::Out>(t, b, c, d);
}
float Back::EaseInOut(float t, float b, float c, float d) {
    return Scaled<Easing::Back::InOut>(t, b, c, d);
}

// Bounce

float Bounce::EaseOut(float t, float b, float c, float d) {
    // Four parabolas share the factor 7.5625, which equals 2.75 squared, so the first one reaches
    // exactly b + c at u = 1 / 2.75.
    const float u = t / d;
    if (u < 1.0f / 2.75f)
        return c * (7.5625f * u * u) + b;
    if (u < 2.0f / 2.75f) {
        // Centring on the middle of the segment makes m zero at the lowest point of the rebound,
        // 0.75 of the change, and brings both ends back to the full change.
        const float m = u - 1.5f / 2.75f;
        return c * (7.5625f * m * m + 0.75f) + b;
    }
    // This breakpoint has always been compared in double precision.
    if (static_cast<double>(u) < 2.5 / 2.75) {
        const float m = u - 2.25f / 2.75f;
        return c * (7.5625f * m * m + 0.9375f) + b;
    }
    // At u = 1, m is about 0.0455 and the square term adds 0.015625 to 0.984375, which lands on
    // the full change.
    const float m = u - 2.625f / 2.75f;
    return c * (7.5625f * m * m + 0.984375f) + b;
}
float Bounce::EaseIn(float t, float b, float c, float d) {
    // EaseOut played backwards and upside down: at t = 0 it subtracts the full c and leaves b. The
    // inner call starts from 0 so that b is added only once.
    return c - EaseOut(d - t, 0.0f, c, d) + b;
}
float Bounce::EaseInOut(float t, float b, float c, float d) {
    // Each half runs a whole bounce at double speed and half height. For t = d / 4 and c = 1,
    // EaseIn at d / 2 gives 0.234375, so the result is b + 0.1171875.
    if (t < d / 2.0f)
        return EaseIn(t * 2.0f, 0.0f, c, d) * 0.5f + b;
    return EaseOut(t * 2.0f - d, 0.0f, c, d) * 0.5f + c * 0.5f + b;
}

// Circ, Cubic

float Circ::EaseIn(float t, float b, float c, float d) {
    return Scaled<Easing::Circular::In>(t, b, c, d);
}
float Circ::EaseOut(float t, float b, float c, float d) {
    return Scaled<Easing::Circular::Out>(t, b, c, d);
}
float Circ::EaseInOut(float t, float b, float c, float d) {
    return Scaled<Easing::Circular::InOut>(t, b, c, d);
}

float Cubic::EaseIn(float t, float b, float c, float d) {
    return Scaled<Easing::Cubic::In>(t, b, c, d);
}
float Cubic::EaseOut(float t, float b, float c, float d) {
    return Scaled<Easing::Cubic::Out>(t, b, c, d);
}
float Cubic::EaseInOut(float t, float b, float c, float d) {
    return Scaled<Easing::Cubic::InOut>(t, b, c, d);
}

// Elastic

float Elastic::EaseIn(float t, float b, float c, float d) {
    // Returns the exact start before anything is divided by d; the formula would leave a small
    // remainder of the wave here.
    if (t == 0.0f)
        return b;
    const float u = t / d;
    if (u == 1.0f)
        return b + c;
    const float p = d * 0.3f;
    // A quarter period of phase makes the sine -1 at m = 0, so the subtracted wave arrives at b +
    // c.
    const float s = p / 4.0f;
    const float m = u - 1.0f;
    return b - c * Pow2(10.0f * m) * std::sin((m * d - s) * (2.0f * PI) / p);
}
float Elastic::EaseOut(float t, float b, float c, float d) {
    if (t == 0.0f)
        return b;
    const float u = t / d;
    // The wave has only decayed to a factor of 2^-10 by now, so the exact end needs its own
    // return.
    if (u == 1.0f)
        return b + c;
    const float p = d * 0.3f;
    const float s = p / 4.0f;
    return b + c + c * Pow2(-10.0f * u) * std::sin((u * d - s) * (2.0f * PI) / p);
}
float Elastic::EaseInOut(float t, float b, float c, float d) {
    if (t == 0.0f)
        return b;
    // v runs from 0 to 2, which puts the midpoint at 1 and the end at 2.
    const float v = t / (d / 2.0f);
    if (v == 2.0f)
        return b + c;
    const float p = d * (0.3f * 1.5f);
    const float s = p / 4.0f;
    const float m = v - 1.0f;
    const float wave = std::sin((m * d - s) * (2.0f * PI) / p);
    // At v = 1 the wave is -1 and both branches give b + c / 2, so the halves join without a jump.
    if (v < 1.0f)
        return b - 0.5f * c * Pow2(10.0f * m) * wave;
    return b + c + 0.5f * c * Pow2(-10.0f * m) * wave;
}

// Expo: the end tests compare the time itself.

float Expo::EaseIn(float t, float b, float c, float d) {
    // Without this test the curve would start at b + c / 1024, because 2^-10 is not zero.
    if (t == 0.0f)
        return b;
    return c * Pow2(10.0f * (t / d - 1.0f)) + b;
}
float Expo::EaseOut(float t, float b, float c, float d) {
    // The exponential only reaches 1 - 2^-10 of the change at t = d, so the exact end is returned
    // here.
    if (t == d)
        return b + c;
    return c * (1.0f - Pow2(-10.0f * t / d)) + b;
}
float Expo::EaseInOut(float t, float b, float c, float d) {
    if (t == 0.0f)
        return b;
    if (t == d)
        return b + c;
    const float v = t / (d / 2.0f);
    if (v < 1.0f)
        return c / 2.0f * Pow2(10.0f * (v - 1.0f)) + b;
    // Takes over at b + c / 2, since 2 - 2^0 is 1, and slows down toward b + c.
    return c / 2.0f * (2.0f - Pow2(-10.0f * (v - 1.0f))) + b;
}

// Linear

float Linear::easeNone(float t, float b, float c, float d) {
    // A straight line has no slow end, so all four methods share this formula: b = 10, c = 20, t =
    // 1 and d = 4 give 15.
    return c * t / d + b;
}
float Linear::EaseIn(float t, float b, float c, float d) {
    return c * t / d + b;
}
float Linear::EaseOut(float t, float b, float c, float d) {
    return c * t / d + b;
}
float Linear::EaseInOut(float t, float b, float c, float d) {
    return c * t / d + b;
}

// Quad, Quart, Quint, Sine

float Quad::EaseIn(float t, float b, float c, float d) {
    // Nothing in these wrappers limits t, so a time past d reaches the curve as a value above 1.
    return Scaled<Easing::Quadratic::In>(t, b, c, d);
}
float Quad::EaseOut(float t, float b, float c, float d) {
    return Scaled<Easing::Quadratic::Out>(t, b, c, d);
}
float Quad::EaseInOut(float t, float b, float c, float d) {
    return Scaled<Easing::Quadratic::InOut>(t, b, c, d);
}

float Quart::EaseIn(float t, float b, float c, float d) {
    return Scaled<Easing::Quartic::In>(t, b, c, d);
}
float Quart::EaseOut(float t, float b, float c, float d) {
    return Scaled<Easing::Quartic::Out>(t, b, c, d);
}
float Quart::EaseInOut(float t, float b, float c, float d) {
    return Scaled<Easing::Quartic::InOut>(t, b, c, d);
}

float Quint::EaseIn(float t, float b, float c, float d) {
    return Scaled<Easing::Quintic::In>(t, b, c, d);
}
float Quint::EaseOut(float t, float b, float c, float d) {
    return Scaled<Easing::Quintic::Out>(t, b, c, d);
}
float Quint::EaseInOut(float t, float b, float c, float d) {
    return Scaled<Easing::Quintic::InOut>(t, b, c, d);
}

float Sine::EaseIn(float t, float b, float c, float d) {
    return Scaled<Easing::Sinusoidal::In>(t, b, c, d);
}
float Sine::EaseOut(float t, float b, float c, float d) {
    return Scaled<Easing::Sinusoidal::Out>(t, b, c, d);
}
float Sine::EaseInOut(float t, float b, float c, float d) {
    return Scaled<Easing::Sinusoidal::InOut>(t, b, c, d);
}

}  // namespace Tesmoor::Tween
