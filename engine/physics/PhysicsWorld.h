#pragma once

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/MathTypes.h"
#include "engine/physics/Collider.h"

namespace engine {

class GameObject;
class Rigidbody;

// The Bullet side of one collider.
struct ColliderBody {
    ColliderShape shape;
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;
    bool shapeDirty = true;
    Rigidbody* rigidbody = nullptr;  // set while a rigid body moves this collider
    // What was last given to Bullet, so unchanged colliders cost nothing.
    Vec3 scale{0.0f};
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Values of the rigid body last applied (mass, flags).
    float appliedMass = -1.0f;
    bool appliedKinematic = false;
    bool appliedGravity = true;
};

// The one Bullet world behind colliders, rigid bodies and queries. Engine code only: the game uses
// the components and Physics.
class PhysicsWorld {
  public:
    static PhysicsWorld& Get();

    // Colliders join while enabled and active.
    void Add(Collider* collider);
    void Remove(Collider* collider);
    // A rigid body on this object came, went or changed: its colliders are set up again.
    void RefreshBodies(GameObject* object);

    // Brings every collider (or one) to where its transform stands now (before each query and step).
    void SyncTransforms();
    void Sync(Collider& collider);
    // A collider's body where its transform stands now; none when it is not in the world.
    btRigidBody* PreparedBody(const Collider& collider);
    // The Bullet body a rigid body moves, none while no collider carries it.
    static btRigidBody* BodyOf(const Rigidbody& rigidbody);
    // One simulation step of dt seconds, then the moved bodies written back to their transforms.
    void Step(float dt);

    btDiscreteDynamicsWorld& Bullet() { return *m_world; }
    const std::vector<Collider*>& Colliders() const { return m_colliders; }
    Vec3 Gravity() const;
    void SetGravity(const Vec3& gravity);

    // Pose Bullet uses for a collider whose object stands at (position, rotation, scale).
    static btTransform BodyPose(const Collider& collider, const Vec3& position, const Quat& rotation,
                                const Vec3& scale);

  private:
    PhysicsWorld();
    bool IsRegistered(const Collider* collider) const;
    void Rebuild(Collider& collider);
    void ApplyRigidbody(Collider& collider);
    void Link(Collider& collider);
    void Unlink(Collider& collider);
    void EnsureStepHook();
    void WriteBack();
    void OnEngineReset();

    std::unique_ptr<btDefaultCollisionConfiguration> m_config;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_world;
    std::vector<Collider*> m_colliders;
    int m_stepHook = 0;
};

}  // namespace engine
