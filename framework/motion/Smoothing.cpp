/*
 * Moves values toward a target with a damped spring, one step per call. The spring constants come
 * from the smoothing time and dt; the step advances value and velocity, and a move past the target
 * snaps to it.
 */
#include "framework/motion/Smoothing.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"

namespace Tesmoor {
namespace {

// The spring's constants for one step: its stiffness omega and the decay factor over dt (a Pade-style
// approximation of exp(-omega * dt)).
struct Spring {
    float omega;
    float decay;
};

Spring SpringFor(float smoothTime, float dt) {
    // The floor keeps the division finite for a zero or negative smoothTime.
    const float time = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / time;
    const float x = omega * dt;
    // With smoothTime 1 and dt 0.1, omega is 2 and x is 0.2, so decay is about 0.819.
    return {omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
}

// One component's step without the overshoot test: returns the new value, updates the velocity.
float Step(float current, float target, float& velocity, const Spring& spring, float dt) {
    // With that spring, going from 0 to 1 at zero velocity gives temp -0.2, a velocity of about
    // 0.33 and a result of about 0.017.
    const float change = current - target;
    const float temp = (velocity + spring.omega * change) * dt;
    velocity = (velocity - spring.omega * temp) * spring.decay;
    return target + (change + temp) * spring.decay;
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    const Spring spring = SpringFor(smoothTime, dt);
    const float result = Step(current, target, velocity, spring, dt);
    // Positive when the result lies beyond the target: current 0, target 1 and result 1.1 give 1 *
    // 0.1.
    if ((target - current) * (result - target) > 0.0f) {
        velocity = 0.0f;
        return target;
    }
    return result;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime) {
    return SmoothDamp(current, target, velocity, smoothTime, engine::Time::DeltaTime());
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float dt) {
    const Spring spring = SpringFor(smoothTime, dt);
    glm::vec3 result;
    for (int i = 0; i < 3; ++i)
        result[i] = Step(current[i], target[i], velocity[i], spring, dt);
    // The dot product judges the whole move, so a single component may pass its target without
    // causing the snap.
    if (glm::dot(target - current, result - target) > 0.0f) {
        velocity = glm::vec3(0.0f);
        return target;
    }
    return result;
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                     float smoothTime) {
    return SmoothDamp(current, target, velocity, smoothTime, engine::Time::DeltaTime());
}

}  // namespace Tesmoor
