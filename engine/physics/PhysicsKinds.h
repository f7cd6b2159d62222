#pragma once

namespace engine {

// BoxCollider, SphereCollider, MeshCollider and Rigidbody, with their field lists.
void RegisterPhysicsKinds();

}  // namespace engine
