/*
 * Ties the level components to the names that scene and template files use for them. The files
 * refer to the strings and not to the C++ classes: a class can be renamed while its string stays,
 * but a changed string no longer matches the files that hold the old one.
 */
#include "game/level/LevelKinds.h"

#include "engine/object/FieldList.h"
#include "framework/motion/CombineEffect.h"
#include "framework/motion/MovOnEnable.h"
#include "game/level/LevelEntity.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelState.h"
#include "game/level/LoadLevel.h"
#include "game/level/LoadingGame.h"
#include "game/level/StateMarker.h"
#include "game/level/TransfromMovHelper.h"
#include "game/pottery/PotteryObject.h"
#include "game/screens/UIHud.h"
#include "game/screens/UIOffer.h"
#include "game/screens/UISelectSpecialLevel.h"
#include "game/stages/FiringController.h"
#include "game/stages/SprayController.h"

namespace Potwise {

void RegisterLevelKinds() {
    engine::RegisterKind<TransfromMovHelper>("TransfromMovHelper");
    engine::RegisterKind<StateMarker>("StateMarker");
    engine::RegisterKind<LevelEntity>("LevelEntity");
    engine::RegisterKind<LoadLevel>("LoadLevel");
    engine::RegisterKind<LoadingGame>("LoadingGame");
    engine::RegisterKind<LevelManager>("LevelManager");
    AddLevelStateSections();
}

}  // namespace Potwise
