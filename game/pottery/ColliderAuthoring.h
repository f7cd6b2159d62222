#pragma once

namespace engine {
class GameObject;
class MeshCollider;
}  // namespace engine

namespace Potwise {

// Authoring step shared by the pot's pieces: the object's mesh collider, added from its mesh when it
// has none, set convex or exact.
engine::MeshCollider* AddMeshCollider(engine::GameObject& object, bool convex);

}  // namespace Potwise
