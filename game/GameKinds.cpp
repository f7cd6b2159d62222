#include "game/GameKinds.h"

#include "game/screens/ScreenKinds.h"

namespace Potwise {

void RegisterGameKinds() {
    RegisterScreenKinds();
}

}  // namespace Potwise
