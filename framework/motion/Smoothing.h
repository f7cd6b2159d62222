#pragma once

#include <glm/vec3.hpp>

namespace Tesmoor {

// Critically damped smoothing toward a moving or fixed target: the value closes in quickly, slows down
// as it arrives and never shoots past the target. The caller keeps the velocity between calls (start
// it at zero) and passes the same variable every frame. smoothTime is roughly the time to reach the
// target (at least 0.0001 s). The result never lies beyond the target as seen from the current value;
// when a step would end there, the result is the target and the velocity becomes zero.

// One step of dt seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
// One step of the engine's scaled frame time.
float SmoothDamp(float current, float target, float& velocity, float smoothTime);

// Vectors move component by component; the overshoot test is made on the whole vector.
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float dt);
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                     float smoothTime);

}  // namespace Tesmoor
