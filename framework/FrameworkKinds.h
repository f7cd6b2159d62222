#pragma once

namespace KR {

// Registers every component kind of the framework (each folder's own list, and the engine's below
// it) that scene, prefab and template files may name. Safe to call more than once.
void RegisterFrameworkKinds();

}  // namespace KR
