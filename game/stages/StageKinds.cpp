/*
 * Ties each component type to the string it is registered under; the two are written separately,
 * so renaming a class leaves its key alone, while a changed key must also change wherever it is
 * used.
 */
#include "game/stages/StageKinds.h"

#include "engine/object/FieldList.h"
#include "game/stages/FiringController.h"
#include "game/stages/IndentDraw.h"
#include "game/stages/KRPaintTexOnTop.h"
#include "game/stages/SprayController.h"
#include "game/stages/SprayGun.h"

namespace Potwise {

void RegisterStageKinds() {
    engine::RegisterKind<KRPaintTexOnTop>("KRPaintTexOnTop");
    engine::RegisterKind<IndentSurface::IndentDraw>("IndentDraw");
    engine::RegisterKind<SprayGun>("SprayGun");
    engine::RegisterKind<SprayController>("SprayController");
    engine::RegisterKind<FiringController>("FiringController");
}

}  // namespace Potwise
