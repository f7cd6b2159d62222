// The UI soft layer's drawing on the processor alone (no GL): a sale's coins as they leave the
// buyer's panel, 270 of them six triangles each (their shown outline), piled over each other in a
// patch a few coins wide, and the same coins spread out as they fly. range(0): 0 piled, 1 spread;
// range(1): 1 on the calling thread alone, 2 split over two cores as the game draws them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/render/QuadDrawer.h"
#include "engine/render/Texture.h"
#include "engine/ui/SoftTriangles.h"

namespace {

using namespace engine;

// A round, soft-edged coin of 64 x 64 texels.
std::shared_ptr<Texture2D> Coin() {
    auto coin = std::make_shared<Texture2D>(64, 64, Color32{0, 0, 0, 0});
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float r = std::hypot(x - 31.5f, y - 31.5f);
            const float a = std::clamp(30.0f - r, 0.0f, 1.0f);
            coin->SetPixel(x, y, {230, 180, 40, static_cast<uint8_t>(255.0f * a)});
        }
    coin->SetFilter(FilterMode::Bilinear);
    return coin;
}

// Each coin an octagon of six triangles (a fan), tilted a little, 44 pixels across.
std::vector<QuadVertex> Coins(bool spread) {
    std::vector<QuadVertex> v;
    for (int i = 0; i < 270; ++i) {
        const float cx = spread ? 60.0f + std::fmod(i * 37.0f, 400.0f) : 200.0f + std::sin(i * 1.7f) * 40.0f;
        const float cy = spread ? 60.0f + std::fmod(i * 53.0f, 700.0f) : 300.0f + std::cos(i * 2.3f) * 60.0f;
        const float turn = i * 0.37f, squash = 0.6f + 0.4f * std::fabs(std::sin(i * 0.9f));
        auto at = [&](float u, float w) {
            const float x = (u - 0.5f) * 44.0f, y = (w - 0.5f) * 44.0f * squash;
            return QuadVertex{Vec3(cx + x * std::cos(turn) - y * std::sin(turn),
                                   cy + x * std::sin(turn) + y * std::cos(turn), 0.0f),
                              Vec2(u, w), Vec4(1.0f)};
        };
        const float ring[8][2] = {{0.3f, 0.0f}, {0.7f, 0.0f}, {1.0f, 0.3f}, {1.0f, 0.7f},
                                  {0.7f, 1.0f}, {0.3f, 1.0f}, {0.0f, 0.7f}, {0.0f, 0.3f}};
        for (int k = 1; k + 1 < 8; ++k) {
            v.push_back(at(ring[0][0], ring[0][1]));
            v.push_back(at(ring[k][0], ring[k][1]));
            v.push_back(at(ring[k + 1][0], ring[k + 1][1]));
        }
    }
    return v;
}

void SoftTriangles(benchmark::State& state) {
    const auto coin = Coin();
    const std::vector<QuadVertex> coins = Coins(state.range(0) == 1);
    Settings::Override("splitPixelWork", state.range(1) == 2 ? "1" : "0");
    // The layer is the rectangle the coins reach, as the game's soft layer takes it.
    const PixelBox box = ui::PixelsReached(coins, 4096, 4096);
    const int left = box.x0, bottom = box.y0, width = box.Width(), height = box.Height();
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (auto _ : state) {
        std::fill(pixels.begin(), pixels.end(), 0);
        ui::DrawSoftTriangles(coins, *coin, ui::SoftLayer{left, bottom, width, height, pixels.data(), width});
        benchmark::DoNotOptimize(pixels.data());
    }
    Settings::ClearOverrides();
}

}  // namespace

BENCHMARK(SoftTriangles)
    ->ArgsProduct({{0, 1}, {1, 2}})
    ->ArgNames({"spread", "cores"})
    ->Unit(benchmark::kMillisecond);
