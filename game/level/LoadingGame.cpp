/*
 * Passes -1, so the loader takes the stored normal level.
 */
#include "game/level/LoadingGame.h"

#include "game/level/LoadLevel.h"

void LoadingGame::Start() {
    Potwise::LoadLevel::Load(-1);
}
