// Frame time of the play scene in each stage (FIX, FIRE, SPRAY) at 720 x 1280 headless on Mesa:
// median and 99th percentile, each frame finished on the GPU before the clock stops. The stage is
// opened with the earlier ones done; FIRE is held and SPRAY painted while the frames are measured.
// range(0): the stage (0 FIX, 1 FIRE, 2 SPRAY); range(1): samples per pixel.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "bench/FrameTimes.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/object/SceneManager.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderPipeline.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GltfTemplate.h"
#include "engine/scene/SceneFile.h"
#include "game/GameKinds.h"
#include "game/level/LevelManager.h"
#include "game/level/LoadLevel.h"
#include "game/level/StageShortcut.h"

namespace {

const char* const kStages[] = {"FIX", "FIRE", "SPRAY"};

void StageFrame(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    engine::Log::SetEnabled(false);
    if (!OpenHeadlessFrame(state, int(state.range(1))))
        return;
    Potwise::RegisterGameKinds();
    engine::RenderAssets::RegisterLoaders();
    engine::SceneFile::RegisterWithResources();
    engine::GltfTemplate::RegisterWithResources();
    engine::SceneFile::RegisterScenes();
    engine::SceneManager::LoadSceneNow(Potwise::LoadLevel::LOAD_SCENE_FORMAT);
    for (int i = 0; i < 3; ++i)
        engine::Engine::Step(1.0 / 60.0);
    Potwise::LevelManager* manager = Potwise::LevelManager::I;
    if (!manager) {
        state.SkipWithError("the play scene did not open");
        return;
    }
    Potwise::OpenAtStage(*manager, kStages[state.range(0)]);
    for (int i = 0; i < 120; ++i)  // the camera arrives, the stage opens
        engine::Engine::Step(1.0 / 60.0);
    const bool hold = state.range(0) != 0;
    if (hold)
        engine::Input::QueueEvent({engine::InputEvent::Type::PointerDown, 0, 420.0f, 640.0f});
    engine::GraphicsDevice::Finish();
    std::vector<double> ms;
    int frame = 0;
    for (auto _ : state) {
        if (state.range(0) == 2) {  // strokes up and down the pot
            const float y = 640.0f + 200.0f * std::sin(static_cast<float>(frame++) * 0.09f);
            engine::Input::QueueEvent({engine::InputEvent::Type::PointerMove, 0, 430.0f, y});
        }
        auto start = std::chrono::steady_clock::now();
        engine::Engine::Step(1.0 / 60.0);
        engine::GraphicsDevice::Finish();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    ReportFrameTimes(state, ms);
    engine::Engine::Reset(1);
    engine::GraphicsDevice::Shutdown();
    engine::Settings::ClearOverrides();
    engine::Log::SetEnabled(true);
}

}  // namespace

// 90 frames of FIRE stay below the 2.25 s of holding that would break the pot.
BENCHMARK(StageFrame)
    ->ArgsProduct({{0, 1, 2}, {4, 1}})
    ->ArgNames({"stage", "samples"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(90);
