#pragma once

#include "engine/object/SceneManager.h"
#include "engine/render/RenderAssets.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GltfTemplate.h"
#include "engine/scene/SceneFile.h"
#include "game/GameKinds.h"
#include "game/level/LevelManager.h"
#include "game/level/LoadLevel.h"
#include "game/level/StageShortcut.h"

// The game's stages as the stage benchmarks open them (0 FIX, 1 FIRE, 2 SPRAY).
inline const char* const kPlayStages[] = {"FIX", "FIRE", "SPRAY"};

// Everything the play scene is read with: the game's kinds, render assets, scene and template files.
inline void RegisterPlayScene() {
    Potwise::RegisterGameKinds();
    engine::RenderAssets::RegisterLoaders();
    engine::SceneFile::RegisterWithResources();
    engine::GltfTemplate::RegisterWithResources();
    engine::SceneFile::RegisterScenes();
}

// A fresh level loaded and opened at the stage, the earlier ones done, and the camera arrived;
// false when the play scene did not open.
inline bool OpenPlayStage(int stage) {
    engine::SceneManager::LoadSceneNow(Potwise::LoadLevel::LOAD_SCENE_FORMAT);
    for (int i = 0; i < 3; ++i)
        engine::Engine::Step(1.0 / 60.0);
    Potwise::LevelManager* manager = Potwise::LevelManager::I;
    if (!manager || !Potwise::OpenAtStage(*manager, kPlayStages[stage]))
        return false;
    for (int i = 0; i < 120; ++i)  // the camera arrives, the stage opens
        engine::Engine::Step(1.0 / 60.0);
    return true;
}
