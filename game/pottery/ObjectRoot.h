#pragma once

#include "engine/object/Component.h"
#include "engine/object/FieldList.h"
#include "engine/physics/MeshCollider.h"

namespace Potwise {

// The fixed base piece of a pot.
class ObjectRoot : public engine::Component {
  public:
    engine::Ref<engine::MeshCollider> m_collider;

    // Nothing is authored: the collider is taken from the object at set-up.
    static void Fields(engine::FieldList<ObjectRoot>&) {}

    void SetUp();
    engine::MeshCollider* GetCollider() const { return m_collider; }
    // Authoring step: a convex mesh collider from the object's mesh when it has none.
    void AddCollider();
};

}  // namespace Potwise
