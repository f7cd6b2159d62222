#include "engine/render/ShownOutline.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include <glm/common.hpp>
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
        const float da = glm::dot(normal, a) - limit, db = glm::dot(normal, b) - limit;
        if (da <= 0.0f)
            out.push_back(a);
        if ((da < 0.0f && db > 0.0f) || (da > 0.0f && db < 0.0f))
            out.push_back(a + (b - a) * (da / (da - db)));
    }
    return out;
}

float Area(const std::vector<Vec2>& polygon) {
    float twice = 0.0f;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vec2& a = polygon[i];
        const Vec2& b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return 0.5f * twice;
}

// Texels of the rectangle (w x h) that a linear sample anywhere on them can read only fully opaque
// texels from: they and their eight neighbours have full alpha. The rectangle's own edge counts as
// transparent, since what lies past it belongs to another picture or wraps round.
std::vector<uint8_t> SolidTexels(const Texture2D& texture, int x0, int y0, int w, int h) {
    const std::vector<uint8_t>& pixels = texture.Pixels();
    auto opaque = [&](int x, int y) {
        return pixels[(static_cast<size_t>(y0 + y) * texture.Width() + x0 + x) * 4 + 3] == 255;
    };
    std::vector<uint8_t> solid(static_cast<size_t>(w) * h, 0);
    for (int y = 1; y + 1 < h; ++y) {
        for (int x = 1; x + 1 < w; ++x) {
            bool all = true;
            for (int j = -1; j <= 1 && all; ++j)
                for (int i = -1; i <= 1 && all; ++i)
                    all = opaque(x + i, y + j);
            solid[static_cast<size_t>(y) * w + x] = all ? 1 : 0;
        }
    }
    return solid;
}

float Cross(const Vec2& o, const Vec2& a, const Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex hull of the points, counter-clockwise.
std::vector<Vec2> Hull(std::vector<Vec2> points) {
    std::sort(points.begin(), points.end(),
              [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3)
        return points;
    std::vector<Vec2> hull(2 * points.size());
    size_t k = 0;
    for (const Vec2& p : points) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0.0f)
            --k;
        hull[k++] = p;
    }
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f)
            --k;
        hull[k++] = points[i];
    }
    hull.resize(k - 1);
    return hull;
}

// Whether the square of texel (x, y) and the counter-clockwise polygon share more than an edge, for
// a square within the polygon's bounds.
bool Overlaps(const std::vector<Vec2>& polygon, int x, int y) {
    const Vec2 corners[4] = {
        {float(x), float(y)}, {x + 1.0f, float(y)}, {x + 1.0f, y + 1.0f}, {float(x), y + 1.0f}};
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vec2& a = polygon[i];
        const Vec2& b = polygon[(i + 1) % polygon.size()];
        bool allOutside = true;
        for (const Vec2& c : corners)
            allOutside = allOutside && Cross(a, b, c) <= 0.0f;
        if (allOutside)
            return false;
    }
    return true;
}

// Whether every texel the polygon overlaps is solid.
bool OnSolidTexels(const std::vector<Vec2>& polygon, const std::vector<uint8_t>& solid, int w, int h) {
    Vec2 low = polygon[0], high = polygon[0];
    for (const Vec2& p : polygon) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    for (int y = static_cast<int>(std::floor(low.y)); y < static_cast<int>(std::ceil(high.y)); ++y) {
        for (int x = static_cast<int>(std::floor(low.x)); x < static_cast<int>(std::ceil(high.x)); ++x) {
            if (!Overlaps(polygon, x, y))
                continue;
            if (x < 0 || y < 0 || x >= w || y >= h || !solid[static_cast<size_t>(y) * w + x])
                return false;
        }
    }
    return true;
}

// The solid texels' centres that reach furthest along each of eight directions, both ends of a tie.
std::vector<Vec2> FurthestSolid(const std::vector<uint8_t>& solid, int w, int h) {
    const Vec2 directions[8] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    float reach[8], low[8], high[8];
    Vec2 lowAt[8], highAt[8];
    std::fill(std::begin(reach), std::end(reach), -std::numeric_limits<float>::infinity());
    bool any = false;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!solid[static_cast<size_t>(y) * w + x])
                continue;
            any = true;
            const Vec2 c(x + 0.5f, y + 0.5f);
            for (int k = 0; k < 8; ++k) {
                const Vec2& d = directions[k];
                const float along = glm::dot(d, c), across = d.x * c.y - d.y * c.x;
                if (along > reach[k]) {
                    reach[k] = along;
                    low[k] = high[k] = across;
                    lowAt[k] = highAt[k] = c;
                } else if (along == reach[k]) {
                    if (across < low[k]) {
                        low[k] = across;
                        lowAt[k] = c;
                    }
                    if (across > high[k]) {
                        high[k] = across;
                        highAt[k] = c;
                    }
                }
            }
        }
    }
    std::vector<Vec2> points;
    for (int k = 0; any && k < 8; ++k) {
        points.push_back(lowAt[k]);
        points.push_back(highAt[k]);
    }
    return points;
}

// Each corner a texel nearer the polygon's middle: a polygon within the first.
void Shrink(std::vector<Vec2>& polygon) {
    Vec2 middle(0.0f);
    for (const Vec2& p : polygon)
        middle += p / float(polygon.size());
    for (Vec2& p : polygon) {
        const float length = glm::length(p - middle);
        p = length > 1.0f ? p + (middle - p) / length : middle;
    }
}

}  // namespace

std::vector<Vec2> OpaqueInside(const Texture2D& texture, int x0, int y0, int w, int h) {
    if (w < 4 || h < 4 || static_cast<long>(w) * h > kMaxOutlinedTexels || x0 < 0 || y0 < 0 ||
        x0 + w > texture.Width() || y0 + h > texture.Height())
        return {};
    const std::vector<uint8_t> solid = SolidTexels(texture, x0, y0, w, h);
    std::vector<Vec2> polygon = Hull(FurthestSolid(solid, w, h));
    // The hull of solid texels holds any hollow between them: it is made smaller until it stands on
    // solid texels alone, or given up.
    for (int tries = 0; tries < 4 && polygon.size() >= 3; ++tries) {
        if (Area(polygon) < 0.25f * float(w) * float(h))
            return {};
        if (OnSolidTexels(polygon, solid, w, h)) {
            for (Vec2& p : polygon)
                p /= Vec2(float(w), float(h));
            return polygon;
        }
        Shrink(polygon);
    }
    return {};
}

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
                reach[k] = std::max(
                    reach[k], d.x * (d.x > 0 ? x + 1.0f : float(x)) + d.y * (d.y > 0 ? y + 1.0f : float(y)));
            }
        }
    }
    if (reach[0] == -std::numeric_limits<float>::infinity())
        return {};
    // The rectangle cut by each direction's reach, a texel further for filtering.
    std::vector<Vec2> polygon = {{0, 0}, {float(w), 0}, {float(w), float(h)}, {0, float(h)}};
    for (int k = 0; k < 8; ++k)
        polygon = Cut(polygon, directions[k], reach[k] + glm::length(directions[k]));
    if (polygon.size() < 3 || Area(polygon) > 0.9f * float(w) * float(h))
        return {};
    for (Vec2& p : polygon)
        p /= Vec2(float(w), float(h));
    return polygon;
}

}  // namespace engine
