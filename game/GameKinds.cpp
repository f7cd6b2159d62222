#include "game/GameKinds.h"

#include "framework/FrameworkKinds.h"

namespace Potwise {

void RegisterGameKinds() {
    KR::RegisterFrameworkKinds();
}

}  // namespace Potwise
