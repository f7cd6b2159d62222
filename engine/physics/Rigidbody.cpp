/*
 * Drives the Bullet body that PhysicsWorld finds for this component. Velocity setters store the
 * value and also pass it to the live body when there is one; the getters read the live body first
 * and fall back to the stored value. Forces are not stored, so without a body to push they are
 * dropped. Enabling and disabling make PhysicsWorld set up the object's colliders again.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Kinematic bodies count as none here, so setting their velocity only stores it and IsSleeping
// reports true.
btRigidBody* Rigidbody::Body() const {
    btRigidBody* body = PhysicsWorld::BodyOf(*this);
    return (body && !isKinematic) ? body : nullptr;
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().RefreshBodies(GetGameObject());
}

void Rigidbody::OnDisable() {
    // It may still read as enabled while this runs, so the colliders are told it is leaving.
    m_leaving = true;
    PhysicsWorld::Get().RefreshBodies(GetGameObject());
    m_leaving = false;
}

Vec3 Rigidbody::Velocity() const {
    btRigidBody* body = Body();
    return body ? FromBullet(body->getLinearVelocity()) : m_velocity;
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
    m_velocity = velocity;
    if (btRigidBody* body = Body()) {
        body->setLinearVelocity(ToBullet(velocity));
        body->activate(true);
    }
}

Vec3 Rigidbody::AngularVelocity() const {
    btRigidBody* body = Body();
    return body ? FromBullet(body->getAngularVelocity()) : m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vec3& velocity) {
    m_angularVelocity = velocity;
    if (btRigidBody* body = Body()) {
        body->setAngularVelocity(ToBullet(velocity));
        body->activate(true);
    }
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    btRigidBody* body = Body();
    if (!body)
        return;
    body->activate(true);
    switch (mode) {
        case ForceMode::Force:
            body->applyCentralForce(ToBullet(force));
            break;
        case ForceMode::Acceleration:
            // Bullet divides a force by the mass, so multiplying first cancels it: acceleration 3
            // on mass 2 is applied as force 6.
            body->applyCentralForce(ToBullet(force * mass));
            break;
        case ForceMode::Impulse:
            body->applyCentralImpulse(ToBullet(force));
            break;
        case ForceMode::VelocityChange:
            // Added straight to the velocity, so mass plays no part.
            body->setLinearVelocity(body->getLinearVelocity() + ToBullet(force));
            break;
    }
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* body = Body();
    return !body || !body->isActive();
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = Body())
        body->activate(true);
}

}  // namespace engine
