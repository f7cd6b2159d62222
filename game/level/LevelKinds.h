#pragma once

namespace Potwise {

// Registers the level flow's component kinds, so scene and template files can name them.
void RegisterLevelKinds();

}  // namespace Potwise
