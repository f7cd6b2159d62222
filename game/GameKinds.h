#pragma once

namespace Potwise {

// Registers every component kind that the game's scene, prefab and level files may name: the game's
// own (each folder's list), the framework's and the engine's. Safe to call more than once.
void RegisterGameKinds();

}  // namespace Potwise
