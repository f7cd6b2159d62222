#pragma once

#include "engine/core/MathTypes.h"

namespace engine {

// An axis-aligned box in world space: a centre and half sizes.
struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};

    Bounds() = default;
    Bounds(const Vec3& centre, const Vec3& size) : center(centre), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vec3& min, const Vec3& max);

    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.0f; }

    // Faces count as inside.
    bool Contains(const Vec3& point) const;
    // Touching faces count as intersecting.
    bool Intersects(const Bounds& other) const;
    // Grows to take in a point or another box.
    void Encapsulate(const Vec3& point);
    void Encapsulate(const Bounds& other);
};

}  // namespace engine
