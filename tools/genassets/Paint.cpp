// The spray's splash stamp and its alpha table. The painter reads the table at index i * W + j for
// stamp column i and row j, so the stamp is square (W = H) and row 0 is the bottom row of the picture
// (texture coordinates grow upward). The table holds exactly the alpha stored in the PNG.

#include <cmath>

#include "tools/genassets/Generators.h"
#include "tools/genassets/Noise.h"
#include "tools/genassets/Sdf.h"

namespace genassets {

namespace {

// 96 texels is about a fifth of the paint layer: big enough that painting a pot takes seconds of
// spraying, small enough to look like spray.
constexpr int kStamp = 96;
constexpr float kScale = kStamp / 64.0f;  // the splat is designed on a 64-texel square

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// A paint splat: a solid middle with a wavy rim and a few droplets thrown off it. The solid part is
// what counts as covered (alpha 0.9 and above); the soft rim blends into the neighbouring splats.
Image Splash() {
    Image img(kStamp, kStamp, Rgba{1, 1, 1, 0});
    const glm::vec2 c(kStamp / 2.0f, kStamp / 2.0f);
    Rng rng(4242);
    struct Drop {
        glm::vec2 at;
        float r;
    };
    std::vector<Drop> drops;
    for (int i = 0; i < 9; ++i) {
        float angle = float(i) / 9.0f * 6.2831853f + rng.Range(-0.3f, 0.3f);
        float dist = rng.Range(22.0f, 27.0f) * kScale;
        drops.push_back(
            {c + dist * glm::vec2(std::cos(angle), std::sin(angle)), rng.Range(1.6f, 3.4f) * kScale});
    }
    for (int y = 0; y < kStamp; ++y) {
        for (int x = 0; x < kStamp; ++x) {
            glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            glm::vec2 d = p - c;
            float angle = std::atan2(d.y, d.x);
            // Rim radius wobbles with the angle (periodic, so the outline closes).
            float rim = kScale * (18.5f + 1.8f * std::sin(angle * 5.0f + 0.7f) +
                                  1.1f * std::sin(angle * 9.0f + 2.0f) + 0.7f * std::sin(angle * 14.0f));
            float body = 1.0f - Smooth((glm::length(d) - rim + 3.0f * kScale) / (6.0f * kScale));
            float drop = 0.0f;
            for (const auto& dr : drops)
                drop = std::max(drop, sdf::Coverage(sdf::Circle(p, dr.at, dr.r), 1.5f) * 0.8f);
            float a = std::max(body, drop);
            // Edge of the square stays clear so stamps never show a seam.
            float border = std::min({p.x, p.y, kStamp - p.x, kStamp - p.y});
            a *= Smooth(border / 3.0f);
            img.Set(x, y, Rgba{1, 1, 1, a});
        }
    }
    return img;
}

}  // namespace

void GeneratePaint(Output& out) {
    Image splash = Splash();
    nlohmann::ordered_json alphas = nlohmann::ordered_json::array();
    for (int i = 0; i < kStamp; ++i) {      // stamp column
        for (int j = 0; j < kStamp; ++j) {  // stamp row, from the bottom
            alphas.push_back(double(splash.StoredAlpha(i, kStamp - 1 - j)) / 255.0);
        }
    }
    out.Png("Paint/splash.png", splash);
    out.Json("Paint/splash_alphas.json",
             {{"width", kStamp},
              {"height", kStamp},
              {"layout", "index = column * width + row; row 0 is the bottom row"},
              {"alphas", alphas}},
             false);
    // The plain surface the GPU painter starts from.
    out.Png("Paint/surface_white.png", Image(512, 512, Rgba{1, 1, 1, 1}), false);
}

}  // namespace genassets
