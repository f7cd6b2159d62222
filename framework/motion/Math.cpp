#include "framework/motion/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace Tesmoor {
namespace {

// The smallest positive float: below it a length counts as nothing.
constexpr float kTiniest = std::numeric_limits<float>::denorm_min();

float Clamp01(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}

// Unit vector along v, or zero for (nearly) zero vectors.
glm::vec3 Normalise(const glm::vec3& v) {
    const float length = glm::length(v);
    if (length > 0.00001f)
        return v / length;
    return glm::vec3(0.0f);
}

// The frame time the handlers' speeds are measured in. With time stopped (scale 0, or before the first
// frame) the speeds would divide by zero; a microsecond floor keeps every position finite.
float HandlerFrameTime() {
    return std::max(engine::Time::DeltaTime(), 0.000001f);
}

// Moving in: straight toward the destination at the given speed, then a wobble around it.
glm::vec3 MoveIn(const glm::vec3& vOrgPos, const glm::vec3& vDisPos, const glm::vec3& u, float length,
                 float speed, float fTimer) {
    const float arrival = length / speed;
    if (fTimer <= arrival)
        return vOrgPos + u * speed * fTimer;
    // A damped wobble around the destination.
    const float x = std::max((fTimer - arrival) * -20.0f * 0.15f + 2.0f, 0.0f);
    const float w = x * 0.1f * 0.5f * std::sin((1.0f - 0.5f * x) * Math::PIf * 3.5f);
    return vDisPos + u * w * length;
}

}  // namespace

float Math::SmoothStep(float t) {
    const float c = Clamp01(t);
    return c * c * c * (c * (6.0f * c - 15.0f) + 10.0f);
}

float Math::SmoothStepFast(float t) {
    const float c = Clamp01(t);
    return c * c * (3.0f - 2.0f * c);
}

float Math::SmoothIn(float t) {
    return SmoothStep(t);
}

float Math::SmoothOut(float t) {
    return SmoothStep(1.0f - t);
}

float Math::SmoothInOutFactor(float fTime, float fStartIn, float fInDelta, float fStartOut, float fOutDelta) {
    if (fTime <= fStartIn || fTime >= fStartOut + fOutDelta)
        return 0.0f;
    float f = 1.0f;
    if (fTime <= fStartIn + fInDelta)
        f = SmoothStep((fTime - fStartIn) / fInDelta);
    if (fTime >= fStartOut)
        f *= SmoothStep(1.0f - (fTime - fStartOut) / fOutDelta);
    return f;
}

float Math::StepToDesiredValue(float fCurr, float fDesired, float fMaxStep) {
    const float d = fDesired - fCurr;
    if (d < -fMaxStep)
        return -fMaxStep;
    if (d > fMaxStep)
        return fMaxStep;
    return d;
}

glm::vec3 Math::StepToDesiredVector3(const glm::vec3& vCurr, const glm::vec3& vDesired, float fMaxStep) {
    const glm::vec3 d = vDesired - vCurr;
    const float length = glm::length(d);
    if (!(length > kTiniest))
        return glm::vec3(0.0f);
    return Normalise(d) * std::min(fMaxStep, length);
}

glm::vec4 Math::StepToDesiredColor(const glm::vec4& cCurr, const glm::vec4& cDesired, float fMaxStep) {
    const glm::vec4 d = cDesired - cCurr;
    const float length = std::sqrt(d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a);
    if (length < kTiniest)
        return glm::vec4(0.0f);
    if (fMaxStep < length)
        return d * (fMaxStep / length);
    return d;
}

float Math::Random01() {
    return engine::Random::Value();
}

float Math::MoveHandler(bool bIn, const glm::vec3& vOrgPos, const glm::vec3& vDisPos, glm::vec3& vOutPos,
                        float fSpeedFactor, float fTimer) {
    if (fTimer < 0.0f) {
        vOutPos = vOrgPos;
        return bIn ? 0.0f : 1.0f;
    }
    if (glm::length(vOrgPos - vDisPos) < 0.01f) {
        vOutPos = vDisPos;
        return 1.0f;
    }

    // At factor 1 the point covers a tenth of the distance per frame at the current frame rate.
    const float length = glm::length(vDisPos - vOrgPos);
    const glm::vec3 u = Normalise(vDisPos - vOrgPos);
    const float speed = length * (0.1f / HandlerFrameTime()) * fSpeedFactor;

    if (bIn) {
        vOutPos = MoveIn(vOrgPos, vDisPos, u, length, speed, fTimer);
        return glm::length(vOrgPos - vOutPos) / length;  // the share of the way covered
    }

    // Moving out winds up first: during the first 0.1 s m is negative and the point backs off.
    const float m = std::clamp((fTimer - 0.1f) / 0.1f, -1.0f, 1.0f);
    const glm::vec3 p = vOrgPos + u * speed * fTimer * m * fSpeedFactor;
    vOutPos = p;
    if (glm::dot(u, Normalise(vDisPos - p)) <= 0.0f) {
        vOutPos = vDisPos;
        return -1.0f;
    }
    return glm::length(vDisPos - p) / length;  // the share of the way still to go
}

float Math::ScaleHandler(bool bDown, float /*fSpeedFactor*/, float fTimer) {
    const float rate = 0.14142126f / HandlerFrameTime();  // scale units per second
    const float squashTime = 0.3f / rate;                 // time to change the scale by 0.3
    if (bDown) {
        if (fTimer <= squashTime)
            return 1.0f - rate * fTimer;
        const float x = std::max((fTimer - squashTime) * -20.0f * 0.15f + 2.0f, 0.0f);
        return 0.7f * (1.0f - 0.1f * x * std::sin((1.0f - 0.5f * x) * PIf * 5.5f));
    }
    if (fTimer <= squashTime)
        return 0.7f + rate * fTimer;
    const float x = std::max(std::max(fTimer - squashTime, 0.0f) * -20.0f * 0.15f + 2.0f, 0.0f);
    return 1.0f + 0.1f * x * std::sin((1.0f - 0.5f * x) * PIf * 5.5f);
}

float Math::ScaleHandler2(bool bZoomOut, float fTimer, float scaleAmp) {
    if (bZoomOut && fTimer < 0.0f)
        return 0.0f;
    const float x = std::max(fTimer * -20.0f * 0.15f + 1.0f, 0.0f);
    const float s = bZoomOut ? -PIf : PIf;
    return 1.0f + x * scaleAmp * std::sin((1.0f - 0.5f * x) * s * 5.5f);
}

bool Math::LineSegmentsIntersection(const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                                    const glm::vec3& p4, glm::vec3& intersection) {
    intersection = glm::vec3(0.0f);

    const glm::vec3 d1 = p2 - p1;
    const glm::vec3 d2 = p4 - p3;
    const float den = d1.x * d2.y - d1.y * d2.x;
    if (den == 0.0f)
        return false;

    const glm::vec3 e = p3 - p1;
    const float u = (e.x * d1.y - e.y * d1.x) / den;
    if (u < 0.0f || u > 1.0f)
        return false;

    const float t = (e.x * d2.y - e.y * d2.x) / den;
    if (t < 0.0f || t > 1.0f)
        return false;

    intersection = glm::vec3(p1.x + d1.x * t, p1.y + d1.y * t, 0.0f);
    return true;
}

}  // namespace Tesmoor
