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
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderPipeline.h"

namespace {

void ShowcaseFrame(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    if (state.range(0) > 0)
        engine::Settings::Override("renderSamples", std::to_string(state.range(0)));
    engine::Screen::SetSize(720, 1280);
    if (!engine::GraphicsDevice::InitHeadless(720, 1280)) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    engine::Engine::Reset(1);
    engine::RenderPipeline::Install();
    app::RegisterShowcases();
    engine::SceneManager::LoadSceneNow("EngineShowcase");
    for (int i = 0; i < 90; ++i)
        engine::Engine::Step(1.0 / 60.0);
    engine::GraphicsDevice::Finish();
    std::vector<double> ms;
    for (auto _ : state) {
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
}

}  // namespace

BENCHMARK(ShowcaseFrame)->Arg(0)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(300);
