/*
 * Bounds the visible texels of a rectangle with a convex polygon. One pass over the alpha bytes
 * records how far they reach along eight directions, then the full rectangle is clipped by one
 * half-plane per direction. Corners stay in texels until the end, when they become fractions of
 * the rectangle.
 */
#include "engine/render/ShownOutline.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/render/Texture.h"

namespace engine {
namespace {

// The convex polygon cut from `polygon` by the half-plane dot(normal, p) <= limit.
std::vector<Vec2> Cut(const std::vector<Vec2>& polygon, const Vec2& normal, float limit) {
    std::vector<Vec2> out;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vec2& a = polygon[i];
        const Vec2& b = polygon[(i + 1) % polygon.size()];
        // Signed distances, scaled by the normal's length. With da = -4 and db = 6 the edge
        // crosses at -4 / -10 = 0.4 of its way. A corner exactly on the line is kept once, since
        // the strict tests below add no crossing for it.
        const float da = glm::dot(normal, a) - limit, db = glm::dot(normal, b) - limit;
        if (da <= 0.0f)
            out.push_back(a);
        if ((da < 0.0f && db > 0.0f) || (da > 0.0f && db < 0.0f))
            out.push_back(a + (b - a) * (da / (da - db)));
    }
    return out;
}

float Area(const std::vector<Vec2>& polygon) {
    // Shoelace sum, positive for counter-clockwise corners.
    float twice = 0.0f;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vec2& a = polygon[i];
        const Vec2& b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return 0.5f * twice;
}

}  // namespace

std::vector<Vec2> ShownOutline(const Texture2D& texture, int x0, int y0, int w, int h) {
    if (w < 4 || h < 4 || static_cast<long>(w) * h > kMaxOutlinedTexels || x0 < 0 || y0 < 0 ||
        x0 + w > texture.Width() || y0 + h > texture.Height())
        return {};
    // How far the texels with any alpha reach along each of eight directions (the corners of their
    // squares).
    const Vec2 directions[8] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    float reach[8];
    std::fill(std::begin(reach), std::end(reach), -std::numeric_limits<float>::infinity());
    const std::vector<uint8_t>& pixels = texture.Pixels();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (pixels[(static_cast<size_t>(y0 + y) * texture.Width() + x0 + x) * 4 + 3] == 0)
                continue;
            for (int k = 0; k < 8; ++k) {
                const Vec2& d = directions[k];
                // Takes the texel corner farthest along d: texel (2, 3) gives 3 + 4 = 7 along (1,
                // 1), but -2 + 4 = 2 along (-1, 1).
                reach[k] = std::max(
                    reach[k], d.x * (d.x > 0 ? x + 1.0f : float(x)) + d.y * (d.y > 0 ? y + 1.0f : float(y)));
            }
        }
    }
    // A visible texel raises all eight reaches, so one still at minus infinity means none was
    // found.
    if (reach[0] == -std::numeric_limits<float>::infinity())
        return {};
    // The rectangle cut by each direction's reach, a texel further for filtering.
    std::vector<Vec2> polygon = {{0, 0}, {float(w), 0}, {float(w), float(h)}, {0, float(h)}};
    // The directions are not unit vectors, so one texel of margin is 1 on the axes and about 1.41
    // on the diagonals.
    for (int k = 0; k < 8; ++k)
        polygon = Cut(polygon, directions[k], reach[k] + glm::length(directions[k]));
    if (polygon.size() < 3 || Area(polygon) > 0.9f * float(w) * float(h))
        return {};
    for (Vec2& p : polygon)
        p /= Vec2(float(w), float(h));
    return polygon;
}

}  // namespace engine
