/*
 * Holds a sphere's local radius and centre and builds its Bullet shape, marking the shape dirty
 * whenever either is set.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletMath.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
    m_radius = radius;
    MarkShapeDirty();
}

void SphereCollider::SetCenter(const Vec3& center) {
    m_center = center;
    MarkShapeDirty();
}

ColliderShape SphereCollider::BuildShape() const {
    return ColliderShape{std::make_shared<btSphereShape>(std::abs(m_radius)), nullptr};
}

void SphereCollider::ApplyScale(btCollisionShape& shape, const Vec3& lossyScale) const {
    Vec3 s = glm::abs(lossyScale);
    // Taking the largest axis keeps it round: radius 0.5 under scale (1, -3, 2) becomes 1.5.
    static_cast<btSphereShape&>(shape).setUnscaledRadius(std::abs(m_radius) * std::max({s.x, s.y, s.z}));
}

}  // namespace engine
