/*
 * Owns the Bullet world and keeps the bodies of registered colliders matched to their transforms.
 * Add only records a collider; Sync later builds its shape, Link puts the body into the Bullet
 * world and Unlink takes it out. Transforms drive bodies in Sync, and after a step WriteBack
 * carries simulated poses the other way. ColliderBody holds the pose, scale and rigid body
 * settings last applied, which is how Sync tells what has changed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"

namespace engine {
namespace {

const Vec3 kDefaultGravity(0.0f, -9.81f, 0.0f);

bool IsMoving(const ColliderBody& b) {
    // Unlink clears the rigidbody pointer, so this is false for a body outside the world.
    return b.rigidbody && !b.rigidbody->isKinematic;
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: colliders may still let go of it while the program shuts down.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

PhysicsWorld::PhysicsWorld()
    : m_config(std::make_unique<btDefaultCollisionConfiguration>()),
      m_dispatcher(std::make_unique<btCollisionDispatcher>(m_config.get())),
      m_broadphase(std::make_unique<btDbvtBroadphase>()),
      m_solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_world(std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(),
                                                        m_solver.get(), m_config.get())) {
    // Static colliders get their boxes updated when they move; only moving bodies each step.
    m_world->setForceUpdateAllAabbs(false);
    m_world->setGravity(ToBullet(kDefaultGravity));
    Engine::AddResetListener([this] { OnEngineReset(); });
}

void PhysicsWorld::OnEngineReset() {
    // The loop runs over a copy because Remove erases from m_colliders.
    for (Collider* c : std::vector<Collider*>(m_colliders))
        Remove(c);
    SetGravity(kDefaultGravity);
    if (m_stepHook)
        Engine::RemoveHook(m_stepHook);
    // Zero means no hook, so EnsureStepHook can add one again after the reset.
    m_stepHook = 0;
}

void PhysicsWorld::Add(Collider* collider) {
    if (IsRegistered(collider))
        return;
    if (!collider->m_body)
        collider->m_body.reset(new ColliderBody());
    m_colliders.push_back(collider);
    // Built at the next query or step, once the caller has set the collider up.
    ColliderBody& b = *collider->m_body;
    // A collider enabled again still has its body and can be linked at once. A new record, or one
    // whose last build gave no shape, is marked dirty so that the next sync builds it.
    b.shapeDirty = b.shapeDirty || !b.body;
    if (!b.shapeDirty)
        Link(*collider);
}

void PhysicsWorld::Remove(Collider* collider) {
    auto it = std::find(m_colliders.begin(), m_colliders.end(), collider);
    if (it == m_colliders.end())
        return;
    m_colliders.erase(it);
    // The body and shape are kept in the record, so enabling the collider again needs no rebuild.
    Unlink(*collider);
}

bool PhysicsWorld::IsRegistered(const Collider* collider) const {
    return std::find(m_colliders.begin(), m_colliders.end(), collider) != m_colliders.end();
}

void PhysicsWorld::RefreshBodies(GameObject* object) {
    if (!object)
        return;
    for (Collider* c : object->GetComponents<Collider>()) {
        if (!IsRegistered(c))
            continue;
        // The rigid body settings, collision group and mask are applied only while linking, so a
        // body already in the world has to leave and rejoin to pick up a change.
        Unlink(*c);
        Link(*c);
    }
    EnsureStepHook();
}

btRigidBody* PhysicsWorld::BodyOf(const Rigidbody& rigidbody) {
    GameObject* object = rigidbody.GetGameObject();
    if (!object)
        return nullptr;
    for (Collider* c : object->GetComponents<Collider>()) {
        if (c->m_body && c->m_body->rigidbody == &rigidbody && c->m_body->inWorld)
            return c->m_body->body.get();
    }
    return nullptr;
}

btTransform PhysicsWorld::BodyPose(const Collider& collider, const Vec3& position, const Quat& rotation,
                                   const Vec3& scale) {
    Quat q = glm::normalize(rotation);
    // The centre is scaled, then rotated, then moved. With position (10, 0, 0), no rotation, scale
    // 2 and centre (1, 0, 0), the body stands at (12, 0, 0). WriteBack reverses this and must
    // change together with it.
    return ToBullet(position + q * (scale * collider.Center()), q);
}

// The collider must be unlinked first, or the Bullet world would keep a pointer to the body
// destroyed here.
void PhysicsWorld::Rebuild(Collider& collider) {
    ColliderBody& b = *collider.m_body;
    b.shapeDirty = false;
    // The old body goes before its shape is replaced, because it refers to that shape by raw
    // pointer.
    b.body.reset();
    b.shape = collider.BuildShape();
    b.scale = Vec3(0.0f);  // applied again below
    // The dirty flag is already cleared, so a mesh that cannot be used is not built and logged
    // again on every sync, only after another change or a new Add.
    if (!b.shape.shape)
        return;
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, b.shape.shape.get());
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&collider);
    b.appliedMass = -1.0f;
}

void PhysicsWorld::Sync(Collider& collider) {
    ColliderBody& b = *collider.m_body;
    // This comes before the pose check because a rebuild resets the stored scale, which makes the
    // code below scale and place the new body.
    if (b.shapeDirty) {
        Unlink(collider);
        Rebuild(collider);
        if (IsRegistered(&collider))
            Link(collider);
    }
    if (!b.body)
        return;
    if (b.rigidbody &&
        (b.appliedMass != b.rigidbody->mass || b.appliedKinematic != b.rigidbody->isKinematic ||
         b.appliedGravity != b.rigidbody->useGravity)) {
        // Relinking runs ApplyRigidbody again and chooses the collision group anew.
        Unlink(collider);
        Link(collider);
    }
    const Transform* t = collider.GetTransform();
    Vec3 position = t->Position();
    Quat rotation = t->Rotation();
    Vec3 scale = t->LossyScale();
    bool changed = false;
    if (scale != b.scale) {
        collider.ApplyScale(*b.shape.shape, scale);
        b.scale = scale;
        changed = true;
    }
    if (changed || position != b.position || rotation != b.rotation) {
        btTransform pose = BodyPose(collider, position, rotation, scale);
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
        // A sleeping body would otherwise stay asleep where it was put, even in mid-air.
        if (IsMoving(b))
            b.body->activate(true);
        b.position = position;
        b.rotation = rotation;
        changed = true;
    }
    // Automatic box updates are off for resting bodies, so without this call queries would look
    // for a moved static collider at its old place.
    if (changed && b.inWorld)
        m_world->updateSingleAabb(b.body.get());
}

btRigidBody* PhysicsWorld::PreparedBody(const Collider& collider) {
    if (!IsRegistered(&collider))
        return nullptr;
    // The cast lets const queries sync on demand; the collider's own settings are not changed by
    // it.
    Sync(const_cast<Collider&>(collider));
    return collider.m_body->inWorld ? collider.m_body->body.get() : nullptr;
}

void PhysicsWorld::SyncTransforms() {
    for (Collider* c : m_colliders)
        Sync(*c);
}

void PhysicsWorld::ApplyRigidbody(Collider& collider) {
    ColliderBody& b = *collider.m_body;
    btRigidBody& body = *b.body;
    Rigidbody* rb = collider.GetGameObject()->GetComponent<Rigidbody>();
    if (rb && (rb->m_leaving || !rb->IsActiveAndEnabled()))
        rb = nullptr;
    if (rb && !collider.CanMove()) {
        Log::System(LogLevel::Warning, "A rigid body cannot move the exact triangle mesh of \"" +
                                           collider.Name() + "\"; it stays still");
        // Treated as having no rigid body, the mesh joins as a static collider.
        rb = nullptr;
    }
    b.rigidbody = rb;
    // Both role flags are cleared first, so a body that was static or kinematic before does not
    // keep that role.
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (!rb) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
        return;
    }
    b.appliedMass = rb->mass;
    b.appliedKinematic = rb->isKinematic;
    b.appliedGravity = rb->useGravity;
    if (rb->isKinematic || rb->mass <= 0.0f) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A kinematic body is moved by its transform, so it must not fall asleep between moves.
        body.setActivationState(DISABLE_DEACTIVATION);
        return;
    }
    btVector3 inertia(0, 0, 0);
    body.getCollisionShape()->calculateLocalInertia(rb->mass, inertia);
    body.setCollisionFlags(flags);
    body.setMassProps(rb->mass, inertia);
    body.updateInertiaTensor();
    body.setDamping(rb->drag, rb->angularDrag);
    // Bullet gives world gravity to a body when it is added, which would overwrite the zero set
    // below unless this flag is present.
    body.setFlags(rb->useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(rb->useGravity ? m_world->getGravity() : btVector3(0, 0, 0));
    // These are the velocities saved by Unlink, so leaving and rejoining the world does not stop a
    // moving body.
    body.setLinearVelocity(ToBullet(rb->m_velocity));
    body.setAngularVelocity(ToBullet(rb->m_angularVelocity));
    // Bullet's ordinary setter does not leave DISABLE_DEACTIVATION, so a body that was kinematic
    // needs the forced form to be able to sleep again.
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0.0f);
}

void PhysicsWorld::Link(Collider& collider) {
    ColliderBody& b = *collider.m_body;
    if (!b.body || b.inWorld)
        return;
    ApplyRigidbody(collider);
    int group = btBroadphaseProxy::StaticFilter;
    // Static and kinematic bodies leave static ones out of their mask, which spares Bullet pairs
    // where neither side can be pushed. Simulated bodies collide with everything.
    int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    if (b.rigidbody) {
        group =
            b.rigidbody->isKinematic ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter;
        mask = b.rigidbody->isKinematic ? mask : btBroadphaseProxy::AllFilter;
    }
    m_world->addRigidBody(b.body.get(), group, mask);
    b.inWorld = true;
    // The step hook is added only once a rigid body joins; a world of static colliders needs
    // queries but no steps.
    if (b.rigidbody)
        EnsureStepHook();
}

void PhysicsWorld::Unlink(Collider& collider) {
    ColliderBody& b = *collider.m_body;
    if (!b.inWorld)
        return;
    // The velocities must be read before the rigidbody pointer is cleared below, since it is the
    // only way back to the component.
    if (IsMoving(b)) {
        // The body keeps its motion for when it joins again.
        b.rigidbody->m_velocity = FromBullet(b.body->getLinearVelocity());
        b.rigidbody->m_angularVelocity = FromBullet(b.body->getAngularVelocity());
    }
    m_world->removeRigidBody(b.body.get());
    b.inWorld = false;
    b.rigidbody = nullptr;
}

void PhysicsWorld::EnsureStepHook() {
    if (m_stepHook)
        return;
    m_stepHook = Engine::AddHook(FramePhase::FixedStep, [this] { Step(Time::FixedDeltaTime()); });
}

void PhysicsWorld::Step(float dt) {
    // Syncing first lets the step start from transforms changed since the last one, including
    // those of kinematic bodies.
    SyncTransforms();
    bool anyMoving = std::any_of(m_colliders.begin(), m_colliders.end(),
                                 [](Collider* c) { return c->m_body->inWorld && IsMoving(*c->m_body); });
    if (!anyMoving)
        return;
    // One step of exactly dt: the engine already runs this at the fixed step.
    m_world->stepSimulation(dt, 0);
    WriteBack();
}

void PhysicsWorld::WriteBack() {
    for (Collider* c : m_colliders) {
        ColliderBody& b = *c->m_body;
        // A sleeping body has not moved, so its transform is left alone.
        if (!b.inWorld || !IsMoving(b) || !b.body->isActive())
            continue;
        const btTransform& pose = b.body->getWorldTransform();
        Quat rotation = glm::normalize(FromBullet(pose.getRotation()));
        // The offset from BodyPose is taken off again: a body at (12, 0, 0) with scale 2 and
        // centre (1, 0, 0) puts the object back at (10, 0, 0).
        Vec3 position = FromBullet(pose.getOrigin()) - rotation * (b.scale * c->Center());
        Transform* t = c->GetTransform();
        t->SetPosition(position);
        t->SetRotation(rotation);
        // Remember what the transform now reads, so the next sync sees no teleport.
        b.position = t->Position();
        b.rotation = t->Rotation();
    }
}

Vec3 PhysicsWorld::Gravity() const {
    return FromBullet(m_world->getGravity());
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    m_world->setGravity(ToBullet(gravity));
    for (Collider* c : m_colliders) {
        ColliderBody& b = *c->m_body;
        if (b.inWorld && IsMoving(b) && b.rigidbody->useGravity) {
            b.body->setGravity(ToBullet(gravity));
            // A body at rest has to be woken, or it would ignore the new gravity until something
            // else disturbed it.
            b.body->activate(true);
        }
    }
}

}  // namespace engine
