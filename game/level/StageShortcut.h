#pragma once

#include <string>

namespace Potwise {

class LevelManager;

// Automation: opens the running level at a later stage with the earlier ones done, as if played:
// "FIRE" with the pot assembled, "SPRAY" with it assembled and fully fired, "SELL" with it won from
// there (the win plays out and the buyers bid as after the last spray). "FIX" changes nothing.
// The camera snaps to the stage's view (SELL: it moves on to the win view from the spray's). Returns false
// for a stage name it does not know.
bool OpenAtStage(LevelManager& manager, const std::string& stage);

}  // namespace Potwise
