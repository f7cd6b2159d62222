#pragma once

namespace Potwise {

// The game screens' component kinds, and their sections of the state dump.
void RegisterScreenKinds();

}  // namespace Potwise
