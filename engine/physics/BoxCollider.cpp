/*
 * Turns the authored size into a Bullet box; the setters only flag the shape for a later rebuild.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/BulletMath.h"

namespace engine {

void BoxCollider::SetSize(const Vec3& size) {
    m_size = size;
    MarkShapeDirty();
}

void BoxCollider::SetCenter(const Vec3& center) {
    m_center = center;
    MarkShapeDirty();
}

ColliderShape BoxCollider::BuildShape() const {
    // Bullet takes half extents, so a size of (2, -4, 1) gives (1, 2, 0.5).
    return ColliderShape{std::make_shared<btBoxShape>(ToBullet(glm::abs(m_size) * 0.5f)), nullptr};
}

}  // namespace engine
