#pragma once

namespace Potwise {

// Registers every component kind of the game (and of the framework below it) that scene, prefab and
// template files may name. Safe to call more than once.
void RegisterGameKinds();

}  // namespace Potwise
