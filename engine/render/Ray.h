#pragma once

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/MathTypes.h"

namespace engine {

// A half-line: origin and a unit direction.
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    Ray(const Vec3& o, const Vec3& d) : origin(o), direction(glm::length(d) > 0.0f ? glm::normalize(d) : d) {}
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A plane as a unit normal and a distance: the points p with dot(normal, p) + distance = 0.
struct Plane {
    Vec3 normal{0.0f, 0.0f, 1.0f};
    float distance = 0.0f;

    Plane() = default;
    // The plane through a point with this normal.
    Plane(const Vec3& inNormal, const Vec3& inPoint) { SetNormalAndPosition(inNormal, inPoint); }
    void SetNormalAndPosition(const Vec3& inNormal, const Vec3& inPoint) {
        normal = glm::normalize(inNormal);
        distance = -glm::dot(normal, inPoint);
    }
    float GetDistanceToPoint(const Vec3& p) const { return glm::dot(normal, p) + distance; }

    // The signed distance along the ray to the plane goes to enter: 0 when the ray runs parallel to
    // it, negative when the plane lies behind the origin. True only for a hit in front of the origin.
    bool Raycast(const Ray& ray, float& enter) const {
        const float along = glm::dot(ray.direction, normal);
        const float toPlane = -glm::dot(ray.origin, normal) - distance;
        if (std::fabs(along) < 1e-6f) {
            enter = 0.0f;
            return false;
        }
        enter = toPlane / along;
        return enter > 0.0f;
    }
};

}  // namespace engine
