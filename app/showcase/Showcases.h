#pragma once

namespace app {

// The engine's showcase scenes (smoke tests of the engine and looks at the content).
void RegisterShowcases();

}  // namespace app
