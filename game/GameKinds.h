#pragma once

namespace Potwise {

// Registers every component kind of the game (and of the layers below), so scene and template files
// can name them. Safe to call more than once.
void RegisterGameKinds();

}  // namespace Potwise
