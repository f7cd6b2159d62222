// The level viewer's frame in a real window (SDL, on whatever display there is; under Xvfb on
// Mesa's software rasterizer): level 12 assembled at 720 x 1280, each frame drawn, presented and
// finished before the clock stops. Set against bench_render_level, it shows what presenting costs.
// range(0): samples per pixel (0: the default, on llvmpipe one sample and the edge filter).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/showcase/Showcases.h"
#include "bench/FrameTimes.h"
#include "engine/backend/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/object/SceneManager.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/runtime/Engine.h"

namespace {

void WindowFrame(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    if (state.range(0) > 0)
        engine::Settings::Override("renderSamples", std::to_string(state.range(0)));
    engine::Settings::Override("launch.level", "12");
    engine::Engine::Reset(1);
    engine::SdlBackend backend;
    engine::BackendConfig config;
    config.headless = false;
    config.width = 720;
    config.height = 1280;
    if (!backend.Init(config) || !backend.HasGraphics()) {
        state.SkipWithError("no window with graphics (is there a display?)");
        engine::Settings::ClearOverrides();
        return;
    }
    engine::RenderPipeline::Install();
    app::RegisterShowcases();
    engine::SceneManager::LoadSceneNow("LevelViewer");
    for (int i = 0; i < 30; ++i) {
        backend.PumpEvents();
        engine::Engine::Step(1.0 / 60.0);
        backend.Present();
    }
    engine::GraphicsDevice::Finish();
    std::vector<double> ms;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        backend.PumpEvents();
        engine::Engine::Step(1.0 / 60.0);
        backend.Present();
        engine::GraphicsDevice::Finish();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    ReportFrameTimes(state, ms);
    state.counters["samples"] = engine::GraphicsDevice::Samples();
    state.counters["edge_filter"] = engine::GraphicsDevice::EdgeFilter() ? 1 : 0;
    engine::Engine::Reset(1);
    backend.Shutdown();
    engine::Settings::ClearOverrides();
}

}  // namespace

BENCHMARK(WindowFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(300);
