/*
 * Gives null on every call, so callers must handle having no marker.
 */
#include "game/pottery/PointerMarker.h"

namespace Potwise {

engine::Transform* LevelPointerMarker() {
    return nullptr;
}

}  // namespace Potwise
