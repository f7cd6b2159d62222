#include "game/GameKinds.h"

#include "framework/FrameworkKinds.h"
#include "game/pottery/PotteryKinds.h"
#include "game/stages/StageKinds.h"

namespace Potwise {

void RegisterGameKinds() {
    KR::RegisterFrameworkKinds();
    RegisterPotteryKinds();
    RegisterStageKinds();
}

}  // namespace Potwise
