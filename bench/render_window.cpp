// The level viewer's frame in a real window (SDL, on whatever display there is; under Xvfb on
// Mesa's software rasterizer): level 12 assembled at 720 x 1280. Set against bench_render_level, it
// shows what presenting costs.
// range(0): samples per pixel (0: the default, on llvmpipe one sample and the edge filter).
// range(1): 0 times each frame drawn, shown and finished before the clock stops (as
// bench_render_level times its frames); 1 times frames as the game's loop runs them (TimeLoopFrames),
// with the headless frame beside it in the same process for comparison (range(2) 0: headless).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/showcase/Showcases.h"
#include "bench/FrameTimes.h"
#include "engine/backend/SdlBackend.h"
#include "engine/core/Settings.h"
#include "engine/object/SceneManager.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/runtime/Engine.h"

namespace {

void OpenLevel() {
    app::RegisterShowcases();
    engine::SceneManager::LoadSceneNow("LevelViewer");
    for (int i = 0; i < 30; ++i)
        engine::Engine::Step(1.0 / 60.0);
}

// Each frame drawn, shown and finished; the swap's share (with what was still being drawn when it
// began) reported as present_median_ms.
void TimeFinishedFrames(benchmark::State& state, engine::SdlBackend& backend) {
    engine::GraphicsDevice::PresentPending();
    engine::GraphicsDevice::Finish();
    std::vector<double> ms, present;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        backend.PumpEvents();
        engine::Engine::Step(1.0 / 60.0);
        auto drawn = std::chrono::steady_clock::now();
        engine::GraphicsDevice::PresentPending();
        engine::GraphicsDevice::Finish();
        auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        present.push_back(std::chrono::duration<double, std::milli>(end - drawn).count());
    }
    ReportFrameTimes(state, ms);
    std::sort(present.begin(), present.end());
    state.counters["present_median_ms"] = present[present.size() / 2];
}

void WindowFrame(benchmark::State& state) {
    engine::Settings::Override("launch.level", "12");
    const bool window = state.range(2) != 0;
    engine::SdlBackend backend;
    if (window ? !OpenWindowFrame(state, backend, int(state.range(0)))
               : !OpenHeadlessFrame(state, int(state.range(0))))
        return;
    OpenLevel();
    if (state.range(1) == 0 && window)
        TimeFinishedFrames(state, backend);
    else if (state.range(1) == 0)
        TimeFrames(state);
    else
        TimeLoopFrames(state, window ? &backend : nullptr);
    state.counters["samples"] = engine::GraphicsDevice::Samples();
    state.counters["edge_filter"] = engine::GraphicsDevice::EdgeFilter() ? 1 : 0;
    if (window)
        CloseWindowFrame(backend);
    else
        CloseHeadlessFrame();
}

}  // namespace

BENCHMARK(WindowFrame)
    ->ArgsProduct({{0, 1}, {0, 1}, {1, 0}})
    ->ArgNames({"samples", "loop", "window"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);
