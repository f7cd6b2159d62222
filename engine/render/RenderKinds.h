#pragma once

namespace engine {

// Camera, Light, MeshFilter, MeshRenderer and ParticleSystem, with their field lists.
void RegisterRenderKinds();

}  // namespace engine
