// A baked level in the level viewer at 720 x 1280 headless on Mesa's software rasterizer: the pot of
// level 12 assembled (its shards drawn one by one, as the game draws them), turning. Median and
// 99th-percentile frame time, each frame finished on the GPU before the clock stops.
// range(0): samples per pixel (0: the default, on llvmpipe one sample and the edge filter).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/showcase/Showcases.h"
#include "bench/FrameTimes.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/object/SceneManager.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SceneRenderer.h"
#include "engine/runtime/Engine.h"

namespace {

void LevelFrame(benchmark::State& state) {
    engine::Settings::Override("launch.level", "12");
    if (!OpenHeadlessFrame(state, int(state.range(0))))
        return;
    app::RegisterShowcases();
    engine::SceneManager::LoadSceneNow("LevelViewer");
    for (int i = 0; i < 30; ++i)
        engine::Engine::Step(1.0 / 60.0);
    TimeFrames(state);
    state.counters["draw_calls"] = engine::SceneRenderer::LastDrawCalls();
    CloseHeadlessFrame();
}

}  // namespace

BENCHMARK(LevelFrame)->Arg(0)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(300);
