// Level backdrops: soft, warm portrait gradients with a glow behind the pot, gentle hills low down and a
// few out-of-focus light spots. Levels cycle through them three at a time.

#include <cmath>

#include <fmt/core.h>

#include "tools/genassets/Generators.h"
#include "tools/genassets/Noise.h"
#include "tools/genassets/Sdf.h"

namespace genassets {

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

struct Backdrop {
    Rgba top, bottom, glow, hills;
};

const Backdrop kBackdrops[] = {
    {Hex(0xF6B98C), Hex(0xFDEBD6), Hex(0xFFF5E4), Hex(0xEFAF86)},  // apricot
    {Hex(0xEE9F91), Hex(0xFBE1D5), Hex(0xFFF0E8), Hex(0xE39886)},  // rose clay
    {Hex(0xF3C46E), Hex(0xFDF0D4), Hex(0xFFF8E4), Hex(0xE9B765)},  // honey
    {Hex(0xC7D39C), Hex(0xF7F0D9), Hex(0xFFFBEE), Hex(0xB9C68E)},  // sage
    {Hex(0xE1A9BC), Hex(0xFCE4D1), Hex(0xFFF2E7), Hex(0xD59DAE)},  // dusk
};

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

Rgba BaseColour(const Backdrop& b, float u, float v, uint32_t seed) {
    // Gradient bent by a slow noise so it never looks like a flat ramp.
    float bend = (Fbm(u * 2.0f, v * 2.0f, seed, 3) - 0.5f) * 0.18f;
    Rgba c = Mix(b.top, b.bottom, Smooth(v * 1.05f + bend));
    // Glow behind the pot.
    float dx = (u - 0.5f) * 1.0f, dy = (v - 0.44f) * float(kHeight) / float(kWidth) * 0.75f;
    float glow = std::exp(-(dx * dx + dy * dy) / 0.09f);
    c = Mix(c, b.glow, glow * 0.75f);
    // Two low hills, the front one a touch deeper.
    for (int i = 0; i < 2; ++i) {
        float base = 0.76f + 0.09f * float(i);
        float edge = base + 0.025f * std::sin(u * 5.2f + float(seed % 7) + float(i) * 2.1f) +
                     0.012f * std::sin(u * 11.0f + float(i));
        float inside = Smooth((v - edge) / 0.012f + 0.5f);
        c = Mix(c, b.hills, inside * (0.22f + 0.12f * float(i)));
    }
    // Warm vignette.
    float ex = (u - 0.5f) * 2.0f, ey = (v - 0.45f) * 1.6f;
    float vignette = Smooth((ex * ex + ey * ey - 0.55f) / 1.2f);
    return Mix(c, Hex(0x8A4A2E), vignette * 0.12f);
}

Image Backdrop(int index) {
    const auto& b = kBackdrops[index];
    uint32_t seed = 1000u + uint32_t(index) * 77u;
    Image img(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            img.Set(x, y, BaseColour(b, (float(x) + 0.5f) / kWidth, (float(y) + 0.5f) / kHeight, seed));
        }
    }
    // Out-of-focus light spots, mostly in the upper two thirds.
    Rng rng(seed);
    for (int i = 0; i < 18; ++i) {
        glm::vec2 c(rng.Range(-40.0f, kWidth + 40.0f), rng.Range(-60.0f, kHeight * 0.72f));
        float r = rng.Range(28.0f, 120.0f);
        float alpha = rng.Range(0.05f, 0.16f);
        Rgba tint = WithAlpha(Mix(b.glow, Rgba{1, 1, 1, 1}, 0.6f), alpha);
        sdf::Fill(
            img, [&](glm::vec2 p) { return sdf::Circle(p, c, r); }, tint, r * 0.35f);
        // A slightly brighter rim, as lens blur gives.
        sdf::Fill(
            img, [&](glm::vec2 p) { return std::abs(sdf::Circle(p, c, r * 0.9f)) - r * 0.06f; },
            WithAlpha(tint, alpha * 0.5f), r * 0.08f);
    }
    return img;
}

}  // namespace

int BackgroundCount() {
    return int(std::size(kBackdrops));
}

void GenerateBackground(Output& out, int index) {
    out.Png(fmt::format("Textures/bg_{}.png", index), Backdrop(index), false, true);
}

void GenerateBlackBackground(Output& out) {
    out.Png("Textures/black_bg.png", Image(16, 16, Rgba{0, 0, 0, 1}), false);
}

}  // namespace genassets
