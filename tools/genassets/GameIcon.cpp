// The game's icon: a terracotta pot mended with a gold seam, on a warm rounded square.

#include <cmath>

#include "tools/genassets/Generators.h"
#include "tools/genassets/Palette.h"
#include "tools/genassets/Sdf.h"

namespace genassets {

namespace {

using glm::vec2;
namespace pal = palette;

constexpr float kCx = 256.0f, kTop = 138.0f, kBottom = 412.0f;

// Half width of the pot at height parameter t (0 rim, 1 foot): a flared lip, a short neck and a round
// belly, as a Catmull-Rom curve through evenly spaced widths.
float HalfWidth(float t) {
    const float w[] = {86, 70, 80, 116, 143, 150, 138, 112, 80};
    const int last = int(std::size(w)) - 1;
    float x = std::clamp(t, 0.0f, 1.0f) * float(last);
    int i = std::min(int(x), last - 1);
    float f = x - float(i);
    auto at = [&](int k) { return w[std::clamp(k, 0, last)]; };
    float p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    return 0.5f * (2 * p1 + (-p0 + p2) * f + (2 * p0 - 5 * p1 + 4 * p2 - p3) * f * f +
                   (-p0 + 3 * p1 - 3 * p2 + p3) * f * f * f);
}

float PotDistance(vec2 p) {
    float t = std::clamp((p.y - kTop) / (kBottom - kTop), 0.0f, 1.0f);
    float h = 0.002f;
    float slope = (HalfWidth(t + h) - HalfWidth(t - h)) / (2 * h) / (kBottom - kTop);
    float side = (std::abs(p.x - kCx) - HalfWidth(t)) / std::sqrt(1.0f + slope * slope);
    float caps = std::max(kTop - p.y, p.y - kBottom);
    return std::max(side, caps);
}

Rgba PotColour(vec2 p) {
    float t = std::clamp((p.y - kTop) / (kBottom - kTop), 0.0f, 1.0f);
    float u = std::clamp((p.x - kCx) / HalfWidth(t), -1.0f, 1.0f);
    vec2 n(u, std::sqrt(1.0f - u * u));
    vec2 light = glm::normalize(vec2(-0.55f, 0.85f));
    float diffuse = std::max(0.0f, glm::dot(n, light));
    float highlight = std::pow(std::max(0.0f, glm::dot(n, glm::normalize(light + vec2(0, 1)))), 24.0f);
    Rgba c = Mix(Hex(0x9E4628), pal::kClay, 0.35f + 0.65f * diffuse);
    c = Mix(c, Hex(0xFFE2C8), highlight * 0.55f);
    // Darker toward the foot.
    return Mix(c, Hex(0x8C3B22), std::max(0.0f, t - 0.75f) * 1.2f);
}

float Seam(vec2 p) {
    const vec2 pts[] = {{100, 262}, {142, 250}, {171, 276}, {204, 262}, {229, 296},
                        {251, 288}, {282, 326}, {330, 310}, {362, 338}, {412, 328}};
    float d = 1e9f;
    for (size_t i = 0; i + 1 < std::size(pts); ++i)
        d = std::min(d, sdf::Segment(p, pts[i], pts[i + 1], 5.5f));
    return d;
}

}  // namespace

void GenerateGameIcon(Output& out) {
    Image img(512, 512);
    auto tile = [](vec2 p) { return sdf::RoundBox(p, vec2(256, 256), vec2(248, 248), 104); };
    sdf::Fill(img, tile, [](vec2 p) {
        float glow = std::exp(-glm::dot(p - vec2(256, 230), p - vec2(256, 230)) / (2 * 170.0f * 170.0f));
        return Mix(Mix(Hex(0xFFD7A1), Hex(0xF08C4E), p.y / 512.0f), Hex(0xFFF1DC), glow * 0.7f);
    });
    // Ground shadow, then the pot, its open mouth and the gold seam.
    sdf::Fill(
        img,
        [](vec2 p) { return (glm::length((p - vec2(kCx, kBottom + 4)) / vec2(150, 22)) - 1.0f) * 22.0f; },
        WithAlpha(Hex(0x7A3418), 0.35f), 14.0f);
    sdf::Fill(img, PotDistance, PotColour);
    float mouth = HalfWidth(0.0f) - 10.0f;
    sdf::Fill(
        img,
        [&](vec2 p) { return (glm::length((p - vec2(kCx, kTop + 3)) / vec2(mouth, 13)) - 1.0f) * 13.0f; },
        Hex(0x5E2414));
    sdf::Fill(
        img, [](vec2 p) { return sdf::Intersect(Seam(p) + 3.0f, PotDistance(p)); },
        WithAlpha(Hex(0xFFE9A0), 0.5f), 6.0f);
    sdf::Fill(
        img, [](vec2 p) { return sdf::Intersect(Seam(p), PotDistance(p) + 2.0f); }, Hex(0xF7C23E));
    sdf::Fill(
        img, [](vec2 p) { return sdf::Intersect(Seam(p) + 3.0f, PotDistance(p) + 2.0f); }, Hex(0xFFF0B8));
    // A glint where the seam catches the light.
    vec2 glint(204, 262);
    // Four-pointed: the curve sqrt|x| + sqrt|y| = sqrt(R), scaled to about pixels near its edge.
    sdf::Fill(
        img,
        [&](vec2 p) {
            vec2 d = glm::abs(p - glint);
            return (std::sqrt(d.x) + std::sqrt(d.y) - std::sqrt(34.0f)) * 6.0f;
        },
        WithAlpha(pal::kWhite, 0.95f), 2.0f);
    sdf::Fill(
        img, [&](vec2 p) { return sdf::Circle(p, glint, 7); }, pal::kWhite, 3.0f);
    out.Png("Icon/icon.png", img);
    out.Png("Icon/icon_64.png", img.Downscaled(8));
}

}  // namespace genassets
