/*
 * Ties a collider's component life to the physics world: enabling registers it, while disabling or
 * destroying it takes it out. Shape changes only set a flag on the body record. Questions about
 * its present state go through PreparedBody, which syncs the body with the transform before
 * answering.
 */
#include "engine/physics/Collider.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    if (m_body)
        PhysicsWorld::Get().Remove(this);
}

Collider& Collider::operator=(const Collider& other) {
    // Only the component part is copied; m_body stays this collider's own, so two colliders never
    // share a Bullet body.
    Component::operator=(other);
    return *this;
}

void Collider::OnEnable() {
    PhysicsWorld::Get().Add(this);
}

void Collider::OnDisable() {
    PhysicsWorld::Get().Remove(this);
}

void Collider::OnDestroy() {
    PhysicsWorld::Get().Remove(this);
}

void Collider::MarkShapeDirty() {
    // With no body record there is nothing to flag, because Add marks a new record dirty itself.
    if (m_body)
        m_body->shapeDirty = true;
}

bool Collider::InWorld() const {
    return m_body && PhysicsWorld::Get().PreparedBody(*this) != nullptr;
}

uint32_t Collider::LayerBit() const {
    int layer = GetGameObject() ? GetGameObject()->Layer() : 0;
    // Layer 5 gives 1 << 5 = 32. A layer outside 0 to 31 gives 0, which no mask matches, not even
    // the one for all layers.
    return (layer >= 0 && layer < 32) ? (1u << layer) : 0u;
}

void Collider::ApplyScale(btCollisionShape& shape, const Vec3& lossyScale) const {
    shape.setLocalScaling(ToBullet(glm::abs(lossyScale)));
}

bool Collider::TextureCoordAt(int, const Vec3&, Vec2&) const {
    return false;
}

Bounds Collider::GetBounds() const {
    const btRigidBody* prepared = m_body ? PhysicsWorld::Get().PreparedBody(*this) : nullptr;
    if (!prepared)
        return Bounds(GetTransform()->Position(), Vec3(0.0f));
    const btRigidBody& body = *prepared;
    const btCollisionShape& shape = *body.getCollisionShape();
    const btTransform& pose = body.getWorldTransform();
    btVector3 lo, hi;
    if (shape.getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE) {
        // Bullet's box around a hull includes its collision margin; the bounds are the hull itself.
        const auto& hull = static_cast<const btConvexHullShape&>(shape);
        // Both corners start at a real point, so the box never takes in the world origin by
        // accident.
        lo = hi = pose * hull.getScaledPoint(0);
        for (int i = 1; i < hull.getNumPoints(); ++i) {
            btVector3 p = pose * hull.getScaledPoint(i);
            lo.setMin(p);
            hi.setMax(p);
        }
    } else {
        shape.getAabb(pose, lo, hi);
    }
    return Bounds::FromMinMax(FromBullet(lo), FromBullet(hi));
}

}  // namespace engine
