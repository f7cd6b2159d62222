/*
 * Switches multi-touch off, then runs the base loader's whole start-up sequence.
 */
#include "framework/services/GameLoader.h"

#include "engine/core/Application.h"

namespace Potwise {

void GameLoader::Awake() {
    engine::Application::SetMultiTouchEnabled(false);
    KRGameLoader::Awake();
}

}  // namespace Potwise
