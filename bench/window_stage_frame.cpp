// Frame time of the play scene in each stage (FIX, FIRE, SPRAY, selling) at 720 x 1280 in a window
// (SDL; under Xvfb on Mesa's software rasterizer) and headless beside it, timed as the game's loop
// runs frames (TimeLoopFrames: one frame's start to the next, at most one frame in flight). Median
// and 99th percentile of five rounds of 80 frames, as in bench_stage_frame: each round (untimed)
// opens a fresh level at the stage with the earlier ones done, then a shard is dragged in FIX, FIRE is
// held, SPRAY painted and the won pot sold at its best offer while the frames are measured.
// range(0): the stage (0 FIX, 1 FIRE, 2 SPRAY, 3 the selling screen); range(1): 1 window, 0 headless,
// 2 a window that shows each frame as soon as it is drawn (no overlap with the next frame's work), 3 a
// window drawn with GL and swapped even on a software rasterizer (which otherwise draws offscreen and
// copies its frames into the window); range(2): samples per pixel (0: the default, on llvmpipe one
// sample and the edge filter).
#include <benchmark/benchmark.h>

#include <optional>

#include "bench/FrameTimes.h"
#include "bench/PlayStage.h"
#include "engine/backend/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/runtime/Engine.h"

namespace {

void WindowStageFrame(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    const int stage = int(state.range(0));
    const bool window = state.range(1) != 0;
    if (state.range(1) == 3)
        engine::Settings::Override("windowCopyFrames", "0");
    engine::SdlBackend backend;
    const bool open = window ? OpenWindowFrame(state, backend, int(state.range(2)))
                             : OpenHeadlessFrame(state, int(state.range(2)));
    if (open) {
        RegisterPlayScene();
        std::optional<engine::Vec2> down;
        int frame = 0;
        TimeLoopFrames(
            state, window ? &backend : nullptr,
            [&] {
                if (frame % kRoundFrames == 0) {  // a new round
                    if (down)
                        EndRound(stage, *down);
                    down = OpenRound(stage);
                    if (!down) {
                        state.SkipWithError("the stage did not open");
                        down = engine::Vec2(0.0f);
                    }
                    engine::GraphicsDevice::PresentPending();
                    engine::GraphicsDevice::Finish();
                } else {
                    PlayRoundFrame(stage, *down, frame % kRoundFrames);
                }
                ++frame;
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

BENCHMARK(WindowStageFrame)
    ->ArgsProduct({{0, 1, 2, 3}, {1, 2, 0, 3}, {0}})
    ->ArgNames({"stage", "window", "samples"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5 * kRoundFrames);
