#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Our space: left-handed, +X right, +Y up, +Z forward. Angles in degrees.
namespace rotation {

// Euler angles (x, y, z): about Z by z, then X by x, then Y by y, about fixed axes: Qy * Qx * Qz.
Quat FromEuler(const Vec3& degrees);
// Each component in [0, 360).
Vec3 ToEuler(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// +Z along forward, +Y as near to up as possible. A zero forward gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
// Wraps an angle into [0, 360).
float WrapDegrees(float degrees);

}  // namespace rotation

Mat4 ComposeTRS(const Vec3& position, const Quat& rotation, const Vec3& scale);

}  // namespace engine
