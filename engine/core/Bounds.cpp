/*
 * Box tests and growth, all done on the corners: centre and half sizes become min and max, are
 * compared or merged axis by axis, and go back through FromMinMax.
 */
#include "engine/core/Bounds.h"

#include <glm/common.hpp>

namespace engine {

Bounds Bounds::FromMinMax(const Vec3& min, const Vec3& max) {
    // The constructor takes the full size and halves it: min 2 and max 6 give centre 4 and extents
    // 2.
    return Bounds((min + max) * 0.5f, max - min);
}

bool Bounds::Contains(const Vec3& point) const {
    Vec3 lo = Min(), hi = Max();
    return point.x >= lo.x && point.y >= lo.y && point.z >= lo.z && point.x <= hi.x && point.y <= hi.y &&
           point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    Vec3 aLo = Min(), aHi = Max(), bLo = other.Min(), bHi = other.Max();
    return aLo.x <= bHi.x && aHi.x >= bLo.x && aLo.y <= bHi.y && aHi.y >= bLo.y && aLo.z <= bHi.z &&
           aHi.z >= bLo.z;
}

// The old box stays covered, so a default Bounds grown to a point still includes the origin.
void Bounds::Encapsulate(const Vec3& point) {
    *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

}  // namespace engine
