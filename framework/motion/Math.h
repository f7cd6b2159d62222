#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Tesmoor {

// Single-precision helpers for animated components and screens: smoothing curves, bounded steps toward
// a target, the move-and-wobble and squash-and-wobble curves of the pop animations, and a 2D segment
// test. Stateless, except Random01, which draws from the shared random generator. Colours are
// (r, g, b, a). The handlers read the engine's scaled frame time.
class Math {
  public:
    static constexpr float PIf = 3.1415927f;
    static constexpr float TWIRLET_MOVE_H_IN_TIME = 2.0f;
    static constexpr float TWIRLET_MOVE_H_OUT_TIME = 2.0f;
    static constexpr float EXITMOVEMENT_SCALE_FACTOR = 0.5f;
    static constexpr float EXITMOVEMENT_TIMER = 0.1f;
    static constexpr float EXITMOVEMENT_TIMER2 = 0.25f;
    static constexpr float TWIRLET_SCALE_H_DOWN_FACTOR = 0.7f;
    static constexpr float TWIRLET_SCALE_H_DOWN_FACTOR2 = 0.2f;
    static constexpr float TWIRLET_SCALE_H_NORMAL_FACTOR = 1.0f;
    static constexpr float TWIRLET_SCALE_H_TIMER_FACTOR = 2.0f;

    // Quintic smoother step of t clamped to 0..1: 0 at 0, 1 at 1, flat at both ends.
    static float SmoothStep(float t);
    // Cubic smooth step of t clamped to 0..1.
    static float SmoothStepFast(float t);
    static float SmoothIn(float t);
    // Falls from 1 at t = 0 to 0 at t = 1.
    static float SmoothOut(float t);
    // Fade-in then fade-out envelope: 0 up to fStartIn, rising over fInDelta, 1, falling over fOutDelta
    // from fStartOut on, 0 from fStartOut + fOutDelta on.
    static float SmoothInOutFactor(float fTime, float fStartIn, float fInDelta, float fStartOut,
                                   float fOutDelta);

    // The signed step toward the target (not the new value), at most fMaxStep long. Callers add it.
    static float StepToDesiredValue(float fCurr, float fDesired, float fMaxStep);
    static glm::vec3 StepToDesiredVector3(const glm::vec3& vCurr, const glm::vec3& vDesired, float fMaxStep);
    static glm::vec4 StepToDesiredColor(const glm::vec4& cCurr, const glm::vec4& cDesired, float fMaxStep);

    // Uniform in 0..1, both ends possible.
    static float Random01();

    // Moves a point from vOrgPos toward vDisPos over a timer (seconds since the move began) and writes
    // it to vOutPos. Moving in, the point runs to the destination and wobbles around it; the result is
    // the share of the way covered (ends at 1). Moving out, it winds up backwards for 0.1 s first; the
    // result is the share still to go, and -1 once the destination is reached.
    static float MoveHandler(bool bIn, const glm::vec3& vOrgPos, const glm::vec3& vDisPos, glm::vec3& vOutPos,
                             float fSpeedFactor, float fTimer);
    // Scale factor of a press-and-release squash: down from 1 to 0.7 with a wobble, or back up to 1.
    // fSpeedFactor is not read.
    static float ScaleHandler(bool bDown, float fSpeedFactor, float fTimer);
    // Decaying scale wobble around 1; exactly 1 from fTimer = 1/3 s on.
    static float ScaleHandler2(bool bZoomOut, float fTimer, float scaleAmp);

    // Intersects segment p1-p2 with segment p3-p4 in the x-y plane (z ignored). End points count.
    // intersection is zero when they miss.
    static bool LineSegmentsIntersection(const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                                         const glm::vec3& p4, glm::vec3& intersection);
};

}  // namespace Tesmoor

namespace KR {

// The studio's name for the same helpers.
class Math : public Tesmoor::Math {};

}  // namespace KR
