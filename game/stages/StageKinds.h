#pragma once

namespace Potwise {

// The kiln and spray stages' component kinds, as scenes and level templates name them.
void RegisterStageKinds();

}  // namespace Potwise
