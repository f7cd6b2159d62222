#pragma once

#include "engine/physics/Collider.h"

namespace engine {
template <class S>
class FieldList;
}  // namespace engine

namespace engine {

// A sphere around a centre in the object's local space; the radius scales with the largest axis of
// the object's world scale.
class SphereCollider : public Collider {
  public:
    // The authored fields, for scene and prefab files.
    static void Fields(FieldList<SphereCollider>& f);

    float Radius() const { return m_radius; }
    void SetRadius(float radius);
    Vec3 Center() const override { return m_center; }
    void SetCenter(const Vec3& center);

    ColliderShape BuildShape() const override;
    void ApplyScale(btCollisionShape& shape, const Vec3& lossyScale) const override;

  private:
    float m_radius = 0.5f;
    Vec3 m_center{0.0f};
};

}  // namespace engine
