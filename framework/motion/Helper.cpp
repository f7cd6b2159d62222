/*
 * Measures signed angles between directions and wraps degree values by at most one turn. Both
 * GetAngle overloads end in the direction version, which normalises vDir but uses forwardDir as
 * given.
 */
#include "framework/motion/Helper.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Application.h"

namespace Tesmoor {
namespace {

constexpr float kRadToDeg = 57.29578f;

// A near-zero vector becomes zero instead of being divided by its length; GetAngle then returns
// +90.
glm::vec3 Normalise(const glm::vec3& v) {
    const float length = glm::length(v);
    if (length > 0.00001f)
        return v / length;
    return glm::vec3(0.0f);
}

}  // namespace

bool Helper::IsOnline() {
    return engine::Application::InternetReachability() != engine::Application::Reachability::NotReachable;
}

float Helper::GetAngle(const glm::vec3& vDir, const glm::vec3& forwardDir) {
    const glm::vec3 d = Normalise(vDir);
    // Rounding can push the dot product of two unit vectors just past 1; acos would give NaN there.
    const float angle = std::acos(std::clamp(glm::dot(forwardDir, d), -1.0f, 1.0f));
    // forwardDir turned by -90 degrees about z: its right-hand side.
    const glm::vec3 right(forwardDir.y, -forwardDir.x, forwardDir.z);
    // With forward (0, 1, 0), right is (1, 0, 0), so a direction along +x gives -90. Straight
    // behind, the dot product is 0 and the result +180.
    const float signedAngle = glm::dot(right, d) > 0.0f ? -angle : angle;
    return signedAngle * kRadToDeg;
}

float Helper::GetAngle(const glm::vec3& fromPos, const glm::vec3& toPos, const glm::vec3& forwardDir) {
    return GetAngle(toPos - fromPos, forwardDir);
}

// Adds a single turn: -90 becomes 270, but -400 becomes -40.
float Helper::GetPositiveAngle(float angle) {
    return angle < 0.0f ? angle + 360.0f : angle;
}

// Exactly 180 stays positive; 270 becomes -90.
float Helper::GetNegativeAngle(float angle) {
    return angle > 180.0f ? angle - 360.0f : angle;
}

glm::vec3 Helper::GetNegativeAngle(const glm::vec3& angles) {
    return glm::vec3(GetNegativeAngle(angles.x), GetNegativeAngle(angles.y), GetNegativeAngle(angles.z));
}

// Both limits are kept as they are: 190 becomes -170, while 180 and -180 pass unchanged.
float Helper::GetNormalizeAngle(float angle) {
    if (angle < -180.0f)
        return angle + 360.0f;
    if (angle > 180.0f)
        return angle - 360.0f;
    return angle;
}

}  // namespace Tesmoor
