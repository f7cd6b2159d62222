#include "game/GameKinds.h"

#include "game/level/LevelKinds.h"

namespace Potwise {

void RegisterGameKinds() {
    RegisterLevelKinds();
}

}  // namespace Potwise
