#include "game/GameKinds.h"

#include "framework/FrameworkKinds.h"
#include "game/level/LevelKinds.h"

namespace Potwise {

void RegisterGameKinds() {
    KR::RegisterFrameworkKinds();
    RegisterLevelKinds();
}

}  // namespace Potwise
