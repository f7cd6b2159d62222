// Loading one level template into scene objects with their meshes, materials and colliders: the
// glTF file read and built into a template, then the template cloned into the scene with its
// colliders brought into the physics world (as the level loader does). Median of the runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/showcase/LevelStage.h"
#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GltfTemplate.h"

namespace {

void Report(benchmark::State& state, std::vector<double>& ms) {
    std::sort(ms.begin(), ms.end());
    if (!ms.empty())
        state.counters["median_ms"] = ms[ms.size() / 2];
}

// range(0): the level number.
void LoadTemplateFile(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    auto file = engine::AssetPaths::Find("Levels/Level" + std::to_string(state.range(0)) + ".gltf");
    if (!file) {
        state.SkipWithError("levels are not baked");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        std::string error;
        auto prefab = engine::GltfTemplate::Load(*file, error, engine::GltfTemplate::Options{true});
        benchmark::DoNotOptimize(prefab);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    Report(state, ms);
}

void CloneTemplateIntoScene(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    std::string error;
    auto prefab = app::LoadLevelTemplate("Level" + std::to_string(state.range(0)), error);
    if (!prefab) {
        state.SkipWithError("levels are not baked");
        return;
    }
    engine::SceneManager::Register("Bench", [](engine::Scene&) {});
    std::vector<double> ms;
    for (auto _ : state) {
        engine::Engine::Reset(0);
        engine::SceneManager::LoadSceneNow("Bench");
        auto start = std::chrono::steady_clock::now();
        engine::GameObject* level = engine::GameObject::Instantiate(prefab->Root());
        engine::Physics::SyncTransforms();
        benchmark::DoNotOptimize(level);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    engine::Engine::Reset(0);
    Report(state, ms);
}

}  // namespace

BENCHMARK(LoadTemplateFile)->Arg(1)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(CloneTemplateIntoScene)->Arg(1)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)->Iterations(20);
