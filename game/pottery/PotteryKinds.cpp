/*
 * Registers the pottery component types with the engine, each under a string equal to its class
 * name. The strings are separate literals, so renaming a class does not change its registered
 * name.
 */
#include "game/pottery/PotteryKinds.h"

#include "engine/object/FieldList.h"
#include "game/pottery/ObjectFinal.h"
#include "game/pottery/ObjectPart.h"
#include "game/pottery/ObjectRoot.h"
#include "game/pottery/PotteryObject.h"
#include "game/pottery/PotteryObjectDrag.h"

namespace Potwise {

void RegisterPotteryKinds() {
    engine::RegisterKind<PotteryObject>("PotteryObject");
    engine::RegisterKind<PotteryObjectDrag>("PotteryObjectDrag");
    engine::RegisterKind<ObjectRoot>("ObjectRoot");
    engine::RegisterKind<ObjectPart>("ObjectPart");
    engine::RegisterKind<ObjectFinal>("ObjectFinal");
}

}  // namespace Potwise
