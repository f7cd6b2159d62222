#pragma once

#include <limits>

#include "engine/core/MathTypes.h"

namespace engine {

class Collider;

// The first thing a ray or a sphere cast met. On a miss the distance is infinite and the collider none.
struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = std::numeric_limits<float>::infinity();
    Collider* collider = nullptr;
    // Interpolated from the triangle's vertices; only exact triangle meshes with texture coordinates
    // report one (zero otherwise).
    Vec2 textureCoord{0.0f};
    // Index of the triangle hit in an exact triangle mesh, -1 for every other shape.
    int triangleIndex = -1;

    bool Hit() const { return collider != nullptr; }
    explicit operator bool() const { return Hit(); }
};

// The result of a penetration test of two colliders. When they interpenetrate, moving the first one
// by direction × distance separates them.
struct Penetration {
    bool overlapping = false;
    Vec3 direction{0.0f};
    float distance = 0.0f;

    explicit operator bool() const { return overlapping; }
};

}  // namespace engine
