#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "tools/genassets/Image.h"

// Signed distance functions in pixels: negative inside, positive outside. Image y grows downward.
namespace genassets::sdf {

using glm::vec2;

inline float Circle(vec2 p, vec2 c, float r) {
    return glm::length(p - c) - r;
}

// Box centred at c with half size h and corner radius r.
inline float RoundBox(vec2 p, vec2 c, vec2 h, float r) {
    vec2 q = glm::abs(p - c) - h + vec2(r);
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Capsule along the segment a-b with radius r.
inline float Segment(vec2 p, vec2 a, vec2 b, float r) {
    vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// Five-pointed star centred at c, outer radius r, inner ratio rf (0.38 is a classic star); one point up.
float Star5(vec2 p, vec2 c, float r, float rf);

// Arc of a ring of radius ra and stroke half-width rb around c, symmetric about the direction dir
// (unit vector), spanning half-angle aperture (radians) on each side.
float Arc(vec2 p, vec2 c, vec2 dir, float aperture, float ra, float rb);

// Closed polygon (any winding).
float Polygon(vec2 p, const std::vector<vec2>& v);

// Coverage of a pixel by the shape, with an anti-aliasing ramp of width aa pixels.
inline float Coverage(float d, float aa = 1.0f) {
    return std::clamp(0.5f - d / aa, 0.0f, 1.0f);
}

inline float Union(float a, float b) {
    return std::min(a, b);
}
inline float Subtract(float a, float b) {
    return std::max(a, -b);
}
inline float Intersect(float a, float b) {
    return std::max(a, b);
}

// Fills every pixel: shape gives the distance at the pixel centre, colour the colour there.
template <class Shape, class Colour>
void Fill(Image& img, Shape shape, Colour colour, float aa = 1.0f) {
    for (int y = 0; y < img.Height(); ++y) {
        for (int x = 0; x < img.Width(); ++x) {
            vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            float cov = Coverage(shape(p), aa);
            if (cov > 0.0f)
                img.Blend(x, y, colour(p), cov);
        }
    }
}

template <class Shape>
void Fill(Image& img, Shape shape, const Rgba& colour, float aa = 1.0f) {
    Fill(
        img, shape, [&](vec2) { return colour; }, aa);
}

// A soft shadow: the shape offset by (dx, dy), blurred over blur pixels.
template <class Shape>
void Shadow(Image& img, Shape shape, vec2 offset, float blur, float opacity,
            Rgba tint = {0.25f, 0.12f, 0.05f, 1}) {
    for (int y = 0; y < img.Height(); ++y) {
        for (int x = 0; x < img.Width(); ++x) {
            vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            float d = shape(p - offset);
            float t = std::clamp(0.5f - d / blur, 0.0f, 1.0f);
            float cov = t * t * (3.0f - 2.0f * t);
            if (cov > 0.0f)
                img.Blend(x, y, tint, cov * opacity);
        }
    }
}

}  // namespace genassets::sdf
