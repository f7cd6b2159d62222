/*
 * Gives an object a mesh collider, building the collision mesh from its MeshFilter when the
 * collider is new.
 */
#include "game/pottery/ColliderAuthoring.h"

#include <memory>

#include "engine/object/GameObject.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace Potwise {

engine::MeshCollider* AddMeshCollider(engine::GameObject& object, bool convex) {
    auto* collider = object.GetComponent<engine::MeshCollider>();
    // An existing collider keeps its mesh; only its convex flag changes. A new one is returned
    // even when there is no mesh to give it.
    if (!collider) {
        collider = object.AddComponent<engine::MeshCollider>();
        auto* filter = object.GetComponent<engine::MeshFilter>();
        if (filter && filter->m_mesh)
            collider->SetMesh(std::make_shared<engine::CollisionMesh>(*filter->m_mesh));
    }
    collider->SetConvex(convex);
    return collider;
}

}  // namespace Potwise
