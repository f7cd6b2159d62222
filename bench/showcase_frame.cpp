// The engine showcase scene at 720 x 1280 headless on Mesa: median and 99th-percentile frame time,
// each frame finished on the GPU before the clock stops. range(0): samples per pixel (0: the
// default, on llvmpipe one sample and the edge filter).
#include <benchmark/benchmark.h>

#include <algorithm>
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
#include "engine/runtime/Engine.h"

namespace {

void ShowcaseFrame(benchmark::State& state) {
    if (!OpenHeadlessFrame(state, int(state.range(0))))
        return;
    app::RegisterShowcases();
    engine::SceneManager::LoadSceneNow("EngineShowcase");
    for (int i = 0; i < 90; ++i)
        engine::Engine::Step(1.0 / 60.0);
    TimeFrames(state);
    CloseHeadlessFrame();
}

}  // namespace

BENCHMARK(ShowcaseFrame)->Arg(0)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(300);
