// A level load as the game does it: "LoadLevelScene" opened, its loader picks and clones the level
// template, and the play scene "IngameScene" adopts the clone with its colliders. Timed from the
// loading scene's opening to the first frame on which the play scene holds the level; the frames in
// between are stepped at the fixed frame time. Reported: median_ms (the budget is 20 ms) and first_ms
// (the first load of a run, which also reads the template and its textures from their files).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/render/RenderAssets.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GltfTemplate.h"
#include "engine/scene/SceneFile.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameKinds.h"
#include "game/level/LevelEntity.h"
#include "game/level/LoadLevel.h"

namespace {

bool LevelAdopted() {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    Potwise::LevelEntity* level = Potwise::LoadLevel::CurrLevel.Get();
    return active && active->Name() == Potwise::LoadLevel::PLAY_SCENE && level &&
           level->GetGameObject()->GetScene() == active;
}

// Milliseconds from the loading scene's opening to the adopted level; negative when it never came.
double LoadOnce() {
    const auto start = std::chrono::steady_clock::now();
    engine::SceneManager::LoadSceneNow(Potwise::LoadLevel::LOAD_SCENE_FORMAT);
    for (int frame = 0; frame < 600 && !LevelAdopted(); ++frame)
        engine::Engine::Step(1.0 / 60.0);
    if (!LevelAdopted())
        return -1.0;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void LevelLoad(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    engine::Engine::Reset(1);
    Potwise::RegisterGameKinds();
    engine::RenderAssets::RegisterLoaders();
    engine::SceneFile::RegisterWithResources();
    engine::GltfTemplate::RegisterWithResources();
    engine::SceneFile::RegisterScenes();
    const auto dataDir = std::filesystem::temp_directory_path() / "potwise-bench-level-load";
    std::filesystem::remove_all(dataDir);
    engine::KeyValueStore::Open(dataDir);
    std::vector<double> ms;
    double first = 0.0;
    for (auto _ : state) {
        const double load = LoadOnce();
        if (load < 0.0) {
            state.SkipWithError("the play scene never adopted a level");
            break;
        }
        if (ms.empty())
            first = load;
        ms.push_back(load);
    }
    engine::Engine::Reset(1);
    engine::KeyValueStore::Close();
    std::filesystem::remove_all(dataDir);
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["first_ms"] = first;
}

}  // namespace

BENCHMARK(LevelLoad)->Unit(benchmark::kMillisecond)->Iterations(20);
