/*
 * Finds the base piece's mesh collider at set-up; one added by AddCollider reaches m_collider only
 * when SetUp runs afterwards.
 */
#include "game/pottery/ObjectRoot.h"

#include "engine/object/GameObject.h"
#include "game/pottery/ColliderAuthoring.h"

namespace Potwise {

void ObjectRoot::SetUp() {
    m_collider = GetGameObject()->GetComponent<engine::MeshCollider>();
}

void ObjectRoot::AddCollider() {
    AddMeshCollider(*GetGameObject(), true);
}

}  // namespace Potwise
