#pragma once

#include "engine/physics/Collider.h"

namespace engine {
template <class S>
class FieldList;
}  // namespace engine

namespace engine {

// A box of the given size around a centre, both in the object's local space.
class BoxCollider : public Collider {
  public:
    // The authored fields, for scene and prefab files.
    static void Fields(FieldList<BoxCollider>& f);

    const Vec3& Size() const { return m_size; }
    void SetSize(const Vec3& size);
    Vec3 Center() const override { return m_center; }
    void SetCenter(const Vec3& center);

    ColliderShape BuildShape() const override;

  private:
    Vec3 m_size{1.0f};
    Vec3 m_center{0.0f};
};

}  // namespace engine
