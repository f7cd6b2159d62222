#pragma once

#include "engine/core/MathTypes.h"
#include "engine/object/Component.h"

namespace engine {
template <class S>
class FieldList;
}  // namespace engine

class btRigidBody;

namespace engine {

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// Makes the collider on its object move under gravity and collisions, stepped at the fixed step.
// The simulation writes the pose back to the transform after each step; moving the transform from
// code places the body there (a teleport).
class Rigidbody : public Component {
  public:
    // The authored fields, for scene and prefab files.
    static void Fields(FieldList<Rigidbody>& f);

    float mass = 1.0f;
    bool useGravity = true;
    // Kinematic bodies follow their transform and push dynamic ones, but are not moved by them.
    bool isKinematic = false;
    float drag = 0.0f;
    float angularDrag = 0.05f;

    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& velocity);
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    // Resting bodies fall asleep; a push, a teleport or a change of settings wakes them.
    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    btRigidBody* Body() const;
    // Kept while no collider carries the body, and handed over when one does.
    Vec3 m_velocity{0.0f};
    Vec3 m_angularVelocity{0.0f};
    bool m_leaving = false;
};

}  // namespace engine
