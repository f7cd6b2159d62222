#pragma once

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/backend/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/render/FramePresenter.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/runtime/Engine.h"

// Processor time of the whole process so far, in milliseconds.
inline double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Settings for a benchmark's run from the environment, to compare them on the same build:
// POTWISE_BENCH_SET="KEY=VALUE,KEY=VALUE" (e.g. renderGlowLayer=0). Unknown keys are refused by
// the settings, logged.
inline void ApplyBenchSettings() {
    const char* sets = std::getenv("POTWISE_BENCH_SET");
    if (!sets)
        return;
    std::string all(sets);
    for (size_t start = 0; start < all.size();) {
        size_t end = all.find(',', start);
        if (end == std::string::npos)
            end = all.size();
        const std::string one = all.substr(start, end - start);
        const size_t eq = one.find('=');
        if (eq != std::string::npos)
            engine::Settings::Override(one.substr(0, eq), one.substr(eq + 1));
        start = end + 1;
    }
}

// Median and 99th percentile of per-frame times in milliseconds, as benchmark counters.
inline void ReportFrameTimes(benchmark::State& state, std::vector<double> ms) {
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

// A fresh world drawing into a 720 x 1280 offscreen frame; samples 0 keeps the device's default.
// False (the benchmark skipped with the reason) when no GL context can be made.
inline bool OpenHeadlessFrame(benchmark::State& state, int samples) {
    engine::Log::SetEchoToStderr(false);
    ApplyBenchSettings();
    if (samples > 0)
        engine::Settings::Override("renderSamples", std::to_string(samples));
    engine::Screen::SetSize(720, 1280);
    if (!engine::GraphicsDevice::InitHeadless(720, 1280)) {
        state.SkipWithError("no offscreen GL context");
        return false;
    }
    engine::Engine::Reset(1);
    engine::RenderPipeline::Install();
    return true;
}

// Times every iteration's frame to the end of its drawing (beforeFrame runs untimed first) and
// reports the frame times.
inline void TimeFrames(benchmark::State& state, const std::function<void()>& beforeFrame = {}) {
    engine::GraphicsDevice::Finish();
    std::vector<double> ms;
    for (auto _ : state) {
        if (beforeFrame)
            beforeFrame();
        auto start = std::chrono::steady_clock::now();
        engine::Engine::Step(1.0 / 60.0);
        engine::GraphicsDevice::Finish();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    ReportFrameTimes(state, ms);
}

inline void CloseHeadlessFrame() {
    engine::Engine::Reset(1);
    engine::GraphicsDevice::Shutdown();
    engine::Settings::ClearOverrides();
}

// A fresh world drawing into a 720 x 1280 SDL window (under Xvfb on Mesa), set up as the runner sets
// it up: the graphics device on the window's context, each frame shown by the window's swap just
// before the next one draws. False (the benchmark skipped with the reason) without a display.
inline bool OpenWindowFrame(benchmark::State& state, engine::SdlBackend& backend, int samples) {
    engine::Log::SetEchoToStderr(false);
    ApplyBenchSettings();
    if (samples > 0)
        engine::Settings::Override("renderSamples", std::to_string(samples));
    engine::Engine::Reset(1);
    engine::BackendConfig config;
    config.headless = false;
    config.width = 720;
    config.height = 1280;
    config.resizable = false;
    if (!backend.Init(config) || !backend.HasGraphics()) {
        state.SkipWithError("no window with graphics (is there a display?)");
        engine::Settings::ClearOverrides();
        return false;
    }
    if (!engine::SetUpGraphicsDevice(backend)) {
        state.SkipWithError("the graphics device could not be set up on the window");
        backend.Shutdown();
        engine::Settings::ClearOverrides();
        return false;
    }
    engine::RenderPipeline::Install();
    return true;
}

inline void CloseWindowFrame(engine::SdlBackend& backend) {
    engine::GraphicsDevice::PresentPending();
    engine::Engine::Reset(1);
    engine::GraphicsDevice::Shutdown();
    backend.Shutdown();
    engine::Settings::ClearOverrides();
}

// Times frames as the game's loop runs them, without waiting for each to finish: from one frame's
// start to the next (events, the frame's work, showing the previous frame). A window's swap, or a
// headless frame's fence, keeps at most one frame in flight, so this is the rate frames reach the
// screen. beforeFrame runs untimed first; backend (may be null) pumps its events in the frame.
// showAtOnce swaps each frame as soon as it is drawn instead (what a window did before its swap
// moved to the next frame's start), for comparison. cpu_ms is the processor time of the whole
// process (main and rasterizer threads) per timed frame: the work, less shaken by a busy machine than
// the clock; on two cores a frame of cpu_ms takes at least half that long.
inline void TimeLoopFrames(benchmark::State& state, engine::Backend* backend,
                           const std::function<void()>& beforeFrame = {}, bool showAtOnce = false) {
    engine::GraphicsDevice::PresentPending();
    engine::GraphicsDevice::Finish();
    std::vector<double> ms;
    double cpu = 0.0;
    for (auto _ : state) {
        if (beforeFrame)
            beforeFrame();
        const double cpuStart = ProcessCpuMs();
        auto start = std::chrono::steady_clock::now();
        if (backend)
            backend->PumpEvents();
        engine::Engine::Step(1.0 / 60.0);
        if (showAtOnce)
            engine::GraphicsDevice::PresentPending();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        cpu += ProcessCpuMs() - cpuStart;
    }
    engine::GraphicsDevice::PresentPending();
    engine::GraphicsDevice::Finish();
    if (!ms.empty())
        state.counters["cpu_ms"] = cpu / static_cast<double>(ms.size());
    ReportFrameTimes(state, ms);
}
