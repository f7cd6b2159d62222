/*
 * Gathers the framework's and the four game folders' registrations into one call, the framework's
 * first.
 */
#include "game/GameKinds.h"

#include "framework/FrameworkKinds.h"
#include "game/level/LevelKinds.h"
#include "game/pottery/PotteryKinds.h"
#include "game/screens/ScreenKinds.h"
#include "game/stages/StageKinds.h"

namespace Potwise {

void RegisterGameKinds() {
    KR::RegisterFrameworkKinds();
    RegisterLevelKinds();
    RegisterPotteryKinds();
    RegisterStageKinds();
    RegisterScreenKinds();
}

}  // namespace Potwise
