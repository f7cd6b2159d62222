#include "game/GameKinds.h"

#include "framework/FrameworkKinds.h"
#include "game/level/LevelKinds.h"
#include "game/screens/ScreenKinds.h"

namespace Potwise {

void RegisterGameKinds() {
    KR::RegisterFrameworkKinds();
    RegisterLevelKinds();
    RegisterScreenKinds();
}

}  // namespace Potwise
