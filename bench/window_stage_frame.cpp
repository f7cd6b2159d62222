// Frame time of the play scene in each stage (FIX, FIRE, SPRAY) at 720 x 1280 in a real window (SDL;
// under Xvfb on Mesa's software rasterizer) and headless beside it, timed as the game's loop runs
// frames (TimeLoopFrames: one frame's start to the next, at most one frame in flight). Median and
// 99th percentile. The stage is opened with the earlier ones done; FIRE is held and SPRAY painted
// while the frames are measured, as in bench_stage_frame.
// range(0): the stage (0 FIX, 1 FIRE, 2 SPRAY); range(1): 1 window, 0 headless, 2 a window that swaps
// each frame as soon as it is drawn (no overlap with the next frame's work); range(2): samples per
// pixel (0: the default, on llvmpipe one sample and the edge filter).
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/FrameTimes.h"
#include "bench/PlayStage.h"
#include "engine/backend/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/runtime/Engine.h"

namespace {

// The play scene at the stage, the camera arrived; false (skipped) if it did not open.
bool OpenStage(benchmark::State& state, int stage) {
    RegisterPlayScene();
    if (!OpenPlayStage(stage)) {
        state.SkipWithError("the play scene did not open");
        return false;
    }
    if (stage != 0)
        engine::Input::QueueEvent({engine::InputEvent::Type::PointerDown, 0, 420.0f, 640.0f});
    return true;
}

void WindowStageFrame(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    const int stage = int(state.range(0));
    const bool window = state.range(1) != 0;
    engine::SdlBackend backend;
    const bool open = window ? OpenWindowFrame(state, backend, int(state.range(2)))
                             : OpenHeadlessFrame(state, int(state.range(2)));
    if (open && OpenStage(state, stage)) {
        int frame = 0;
        TimeLoopFrames(
            state, window ? &backend : nullptr,
            [&] {
                if (stage == 2) {  // strokes up and down the pot
                    const float y = 640.0f + 200.0f * std::sin(static_cast<float>(frame++) * 0.09f);
                    engine::Input::QueueEvent({engine::InputEvent::Type::PointerMove, 0, 430.0f, y});
                }
            },
            state.range(1) == 2);
    }
    if (open && window)
        CloseWindowFrame(backend);
    else if (open)
        CloseHeadlessFrame();
    engine::Log::SetEnabled(true);
}

}  // namespace

// 90 frames of FIRE stay below the 2.25 s of holding that would break the pot.
BENCHMARK(WindowStageFrame)
    ->ArgsProduct({{0, 1, 2}, {1, 2, 0}, {0}})
    ->ArgNames({"stage", "window", "samples"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(90);
