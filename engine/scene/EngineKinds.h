#pragma once

namespace engine {

// Registers the engine's own component kinds (cameras, lights, renderers, particles, audio, physics,
// UI) with their field lists, so scene and prefab files can name them. Safe to call more than once.
void RegisterEngineKinds();

}  // namespace engine
