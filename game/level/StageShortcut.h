#pragma once

#include <string>

namespace Potwise {

class LevelManager;

// Automation: opens the running level at a later stage with the earlier ones done, as if played:
// "FIRE" with the pot assembled, "SPRAY" with it assembled and fully fired. "FIX" changes nothing.
// The camera snaps to the stage's view. Returns false for a stage name it does not know.
bool OpenAtStage(LevelManager& manager, const std::string& stage);

}  // namespace Potwise
