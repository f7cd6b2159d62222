#include "game/level/LevelKinds.h"

#include "engine/core/FieldList.h"
#include "game/level/LevelEntity.h"
#include "game/level/LoadLevel.h"
#include "game/level/LoadingGame.h"
#include "game/level/StateMarker.h"
#include "game/level/TransfromMovHelper.h"
#include "game/pottery/PotteryObject.h"

namespace Potwise {

void RegisterLevelKinds() {
    engine::RegisterKind<TransfromMovHelper>("TransfromMovHelper");
    engine::RegisterKind<StateMarker>("StateMarker");
    engine::RegisterKind<LevelEntity>("LevelEntity");
    engine::RegisterKind<LoadLevel>("LoadLevel");
    engine::RegisterKind<LoadingGame>("LoadingGame");
}

}  // namespace Potwise
