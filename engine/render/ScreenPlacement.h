#pragma once

#include <array>
#include <cmath>

#include "engine/core/Bounds.h"
#include "engine/core/MathTypes.h"
#include "engine/render/Rect.h"

namespace engine {

// Where the eight corners of a box land in a camera's pixels under a placing (clip from local), with
// w kept apart: two placings whose corners land within a hundredth of a pixel show the box alike.
using ScreenCorners = std::array<Vec4, 8>;

inline ScreenCorners PlacedCorners(const Mat4& placed, const Bounds& box, const Rect& pixels) {
    ScreenCorners corners;
    const Vec3 lo = box.Min(), hi = box.Max();
    for (int i = 0; i < 8; ++i) {
        const Vec4 clip =
            placed * Vec4((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z, 1.0f);
        const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
        corners[i] = Vec4(clip.x / w * pixels.width * 0.5f, clip.y / w * pixels.height * 0.5f, clip.z / w, w);
    }
    return corners;
}

// The view moved by less than this many pixels anywhere on the box: a camera that eases to a stop
// never quite stops, and such a shift changes no pixel by a display level.
constexpr float kStillPixels = 0.01f;

inline bool StillPlaced(const ScreenCorners& a, const ScreenCorners& b) {
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::abs(a[i].x - b[i].x) > kStillPixels || std::abs(a[i].y - b[i].y) > kStillPixels ||
            (a[i].w > 0.0f) != (b[i].w > 0.0f))
            return false;
    }
    return true;
}

}  // namespace engine
