// The spray stage's paint layer: one splash stamp per frame (the game's 96 x 96 splash) and the
// upload of the rows it changed, on a real GL context (Mesa's software rasterizer, headless), the
// stamp moving along a stroke that wraps round the pot as real strokes do. Reports the median and
// the 99th percentile per stamp; the upload is finished on the GPU before the clock stops.

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include <chrono>
#include <cmath>
#include <vector>

#include "bench/FrameTimes.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderAssets.h"
#include "engine/runtime/Engine.h"
#include "game/stages/KRPaintTexOnTop.h"
#include "game/stages/SprayController.h"

namespace {

using namespace engine;

struct Painter {
    Potwise::KRPaintTexOnTop* layer;
    Potwise::SprayController* spray;
};

Painter Make() {
    Painter p;
    p.layer = GameObject::Create("Pot_Final")->AddComponent<Potwise::KRPaintTexOnTop>();
    p.spray = GameObject::Create("Spray")->AddComponent<Potwise::SprayController>();
    p.spray->m_splashTexture = RenderAssets::LoadTexture("Paint/splash");
    if (!p.spray->m_splashTexture)
        p.spray->m_splashTexture = std::make_shared<Texture2D>(96, 96, Color32{255, 255, 255, 255});
    Engine::Step(1.0 / 60.0);  // the spray controller reads its splash
    p.layer->GetTex()->GlHandle();
    return p;
}

// A stroke: across the pot and up and down its wall, a few texels a frame, crossing u = 0/1.
Vec2 StrokeAt(int frame) {
    const float u = 0.9f + 0.011f * static_cast<float>(frame);
    const float v = 0.5f + 0.4f * std::sin(0.05f * static_cast<float>(frame));
    return {u - std::floor(u), v};
}

void BM_PaintOnAndUpload(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    if (!GraphicsDevice::InitHeadless(64, 64)) {
        state.SkipWithError("no headless GL context");
        return;
    }
    Engine::Reset(1);
    Painter p = Make();
    std::vector<double> ms;
    int frame = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        p.layer->PaintOn(StrokeAt(frame++), *p.spray);
        glFinish();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (frame % 2000 == 0) {
            // A fresh layer now and then, so the stamps keep finding unpainted texels.
            Engine::Reset(1);
            p = Make();
        }
    }
    ReportFrameTimes(state, ms);
    state.counters["white_texels"] = p.layer->m_whiteCount;
    Engine::Reset(1);
    GraphicsDevice::Shutdown();
}
BENCHMARK(BM_PaintOnAndUpload)->Unit(benchmark::kMicrosecond);

// For comparison: sending the whole 512 x 512 layer, as a stamp would without partial uploads.
void BM_WholeLayerUpload(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    if (!GraphicsDevice::InitHeadless(64, 64)) {
        state.SkipWithError("no headless GL context");
        return;
    }
    Engine::Reset(1);
    Painter p = Make();
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        p.layer->GetTex()->Apply();
        glFinish();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    ReportFrameTimes(state, ms);
    Engine::Reset(1);
    GraphicsDevice::Shutdown();
}
BENCHMARK(BM_WholeLayerUpload)->Unit(benchmark::kMicrosecond);

}  // namespace
