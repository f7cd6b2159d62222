#pragma once

namespace Potwise {

// Registers every component kind that the game's scene, prefab and level files may name: the game's
// own, the framework's and the engine's. The runner and the content tools call it once at start.
void RegisterGameKinds();

}  // namespace Potwise
