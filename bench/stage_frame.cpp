// Frame time of the play scene in each stage (FIX, FIRE, SPRAY and the selling screen) at 720 x 1280
// headless on Mesa: median and 99th percentile, each frame finished on the GPU before the clock
// stops. Each round opens a fresh level at the stage with the earlier ones done; a shard is dragged in
// FIX, FIRE is held, SPRAY painted and the won pot sold at its best offer (its coins in flight) while
// the frames are measured. cpu_ms: processor time of all threads per frame, which other load on the
// machine disturbs less than the clock.
// range(0): the stage (0 FIX, 1 FIRE, 2 SPRAY, 3 the selling screen); range(1): samples per pixel (0:
// the device's default, on llvmpipe one sample and the edge filter; 1: one sample and no smoothing).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "bench/FrameTimes.h"
#include "bench/PlayStage.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/runtime/Engine.h"
#include "game/level/LevelState.h"

namespace {

void StageFrame(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    engine::Log::SetEnabled(false);
    if (!OpenHeadlessFrame(state, int(state.range(1))))
        return;
    RegisterPlayScene();
    const int stage = static_cast<int>(state.range(0));
    std::vector<double> ms;
    double cpu = 0.0;
    std::optional<engine::Vec2> down;
    int frame = 0;
    for (auto _ : state) {
        if (frame % kRoundFrames == 0) {  // untimed: a new round
            if (down)
                EndRound(stage, *down);
            down = OpenRound(stage);
            if (!down) {
                state.SkipWithError("the stage did not open");
                break;
            }
            engine::GraphicsDevice::Finish();
        }
        if (frame % kRoundFrames != 0)
            PlayRoundFrame(stage, *down, frame % kRoundFrames);
        ++frame;
        const double cpuStart = ProcessCpuMs();
        auto start = std::chrono::steady_clock::now();
        engine::Engine::Step(1.0 / 60.0);
        engine::GraphicsDevice::Finish();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        cpu += ProcessCpuMs() - cpuStart;
    }
    ReportFrameTimes(state, ms);
    if (!ms.empty())
        state.counters["cpu_ms"] = cpu / static_cast<double>(ms.size());
    engine::Engine::Reset(1);
    engine::GraphicsDevice::Shutdown();
    engine::Settings::ClearOverrides();
    engine::Log::SetEnabled(true);
}

}  // namespace

// Five rounds of 80 frames each: the 99th percentile is the fifth slowest of 400 frames.
BENCHMARK(StageFrame)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 4, 1}})
    ->ArgNames({"stage", "samples"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5 * kRoundFrames);
