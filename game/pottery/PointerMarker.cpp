#include "game/pottery/PointerMarker.h"

#include "game/level/LevelManager.h"

namespace Potwise {

engine::Transform* LevelPointerMarker() {
    return LevelManager::I ? LevelManager::I->m_mouseMarker.Get() : nullptr;
}

}  // namespace Potwise
