// Particle textures. White (or flame coloured) with soft alpha, so a particle system's colour over life
// tints them; every edge fades to nothing well inside the square.

#include <cmath>

#include "tools/genassets/Generators.h"
#include "tools/genassets/Noise.h"
#include "tools/genassets/Sdf.h"

namespace genassets {

namespace {

constexpr int kSize = 128;

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Coordinates of a pixel centre in -1..1.
glm::vec2 Unit(int x, int y) {
    return {(float(x) + 0.5f) / kSize * 2.0f - 1.0f, (float(y) + 0.5f) / kSize * 2.0f - 1.0f};
}

template <class AlphaAt>
Image Greyscale(AlphaAt alphaAt) {
    Image img(kSize, kSize, Rgba{1, 1, 1, 0});
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x)
            img.Set(x, y, Rgba{1, 1, 1, std::clamp(alphaAt(Unit(x, y)), 0.0f, 1.0f)});
    }
    return img;
}

// A puff of clay dust: a few overlapping soft lobes broken up by noise.
Image Dust() {
    return Greyscale([](glm::vec2 p) {
        float lobes = 0.0f;
        const glm::vec2 centres[] = {{0, 0}, {-0.3f, -0.15f}, {0.28f, -0.2f}, {0.12f, 0.28f}, {-0.2f, 0.25f}};
        for (auto c : centres)
            lobes += std::exp(-glm::dot(p - c, p - c) / 0.12f);
        float n = Fbm(p.x * 3.0f + 4.0f, p.y * 3.0f + 4.0f, 31u, 4);
        float edge = 1.0f - Smooth((glm::length(p) - 0.55f) / 0.4f);
        return std::min(lobes, 1.0f) * (0.55f + 0.6f * n) * edge * 0.85f;
    });
}

// A four-pointed glint with a soft halo.
Image Sparkle() {
    return Greyscale([](glm::vec2 p) {
        float r = glm::length(p);
        float core = std::exp(-r * r / 0.006f);
        float halo = std::exp(-r * r / 0.08f) * 0.35f;
        float ax = std::abs(p.x), ay = std::abs(p.y);
        float rays = std::exp(-ay * ay / 0.0006f) * std::exp(-ax / 0.35f) +
                     std::exp(-ax * ax / 0.0006f) * std::exp(-ay / 0.35f);
        // Shorter diagonal rays.
        glm::vec2 d((p.x + p.y) * 0.7071f, (p.x - p.y) * 0.7071f);
        float diag = std::exp(-d.y * d.y / 0.0004f) * std::exp(-std::abs(d.x) / 0.16f) +
                     std::exp(-d.x * d.x / 0.0004f) * std::exp(-std::abs(d.y) / 0.16f);
        float fade = 1.0f - Smooth((r - 0.75f) / 0.25f);
        return (core + halo + rays * 0.9f + diag * 0.4f) * fade;
    });
}

// A tongue of flame: a round foot narrowing to a flickering tip, hot white-yellow inside and orange at
// its edge.
Image Flame() {
    Image img(kSize, kSize, Rgba{1, 0.6f, 0.2f, 0});
    const glm::vec2 foot(0.0f, 0.32f);
    const float footR = 0.5f, tip = -0.92f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            glm::vec2 p = Unit(x, y);
            float wobble =
                (Fbm(p.x * 2.5f, p.y * 3.0f, 57u, 3) - 0.5f) * 0.25f * std::max(0.0f, foot.y - p.y);
            p.x += wobble;
            // 0 inside the middle, 1 on the outline.
            float across;
            if (p.y >= foot.y) {
                across = glm::length(p - foot) / footR;
            } else {
                float v = std::clamp((p.y - tip) / (foot.y - tip), 0.0f, 1.0f);
                float halfWidth = footR * std::pow(v, 0.85f);
                across = halfWidth > 1e-4f ? std::abs(p.x) / halfWidth : 2.0f;
            }
            float inside = 1.0f - Smooth((across - 0.5f) / 0.5f);
            float height = std::clamp((p.y - tip) / (1.0f - tip), 0.0f, 1.0f);
            Rgba c =
                Mix(Hex(0xFF6A12), Hex(0xFFF0B8), Smooth((1.0f - across) * 1.5f) * (0.4f + 0.6f * height));
            img.Set(x, y, WithAlpha(c, inside * Smooth(height * 2.5f)));
        }
    }
    return img;
}

// Fine mist of the spray gun: a very soft, slightly grainy cloud.
Image SprayMist() {
    return Greyscale([](glm::vec2 p) {
        float r = glm::length(p);
        float body = std::exp(-r * r / 0.22f);
        float n = Fbm(p.x * 6.0f + 9.0f, p.y * 6.0f + 9.0f, 83u, 4);
        float fade = 1.0f - Smooth((r - 0.6f) / 0.38f);
        return body * (0.45f + 0.75f * n) * fade * 0.8f;
    });
}

// A soft round light (the glow in front of the won pot, the kiln's light).
Image Glow() {
    return Greyscale([](glm::vec2 p) {
        float r2 = glm::dot(p, p);
        return (std::exp(-r2 / 0.06f) * 0.6f + std::exp(-r2 / 0.25f) * 0.4f) *
               (1.0f - Smooth((std::sqrt(r2) - 0.8f) / 0.2f));
    });
}

// A paper confetti piece: a small rounded strip, white so each piece takes its own colour.
Image Confetti() {
    Image img(64, 64, Rgba{1, 1, 1, 0});
    sdf::Fill(
        img, [](glm::vec2 p) { return sdf::RoundBox(p, glm::vec2(32, 32), glm::vec2(22, 12), 4); },
        Rgba{1, 1, 1, 1});
    // A faint fold across the middle catches the light as it tumbles.
    sdf::Fill(
        img,
        [](glm::vec2 p) {
            return sdf::Intersect(sdf::RoundBox(p, glm::vec2(32, 32), glm::vec2(22, 12), 4), p.x - 32);
        },
        Rgba{0.86f, 0.86f, 0.86f, 1});
    return img;
}

// Sun rays behind the won pot: soft spokes fading out from the middle; turned slowly by the effect.
Image LightRays() {
    const int size = 256;
    Image img(size, size, Rgba{1, 1, 1, 0});
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            glm::vec2 p((float(x) + 0.5f) / size * 2.0f - 1.0f, (float(y) + 0.5f) / size * 2.0f - 1.0f);
            float r = glm::length(p);
            float angle = std::atan2(p.y, p.x);
            // Ten broad spokes, alternately long and short.
            float spokes = 0.5f + 0.5f * std::cos(angle * 10.0f);
            float wide = 0.5f + 0.5f * std::cos(angle * 5.0f);
            float ray = std::pow(spokes, 1.4f) * (0.45f + 0.55f * wide) *
                        (1.0f - Smooth((r - 0.45f - 0.4f * wide) / 0.3f));
            float fade = (1.0f - Smooth((r - 0.1f) / 0.9f)) * Smooth(r / 0.08f);
            float core = std::exp(-r * r / 0.05f) * 0.45f;
            img.Set(x, y, Rgba{1, 1, 1, std::clamp(ray * fade * 0.85f + core, 0.0f, 1.0f)});
        }
    }
    return img;
}

}  // namespace

void GenerateParticles(Output& out) {
    out.Png("Textures/particle_glow.png", Glow());
    out.Png("Textures/particle_confetti.png", Confetti());
    out.Png("Textures/light_rays.png", LightRays());
    out.Png("Textures/particle_dust.png", Dust());
    out.Png("Textures/particle_sparkle.png", Sparkle());
    out.Png("Textures/particle_flame.png", Flame());
    out.Png("Textures/particle_spray_mist.png", SprayMist());
}

}  // namespace genassets
