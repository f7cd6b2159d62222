#include "engine/ui/SoftTriangles.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/SplitRows.h"
#include "engine/render/TexelSampler.h"
#include "engine/render/Texture.h"

namespace engine::ui {
namespace {

// Calls covering fewer pixels than this are drawn on the calling thread alone.
constexpr float kPixelsWorthSplitting = 20000.0f;

// Positions are snapped to 1/256 of a pixel, so that coverage is decided exactly.
constexpr int kSubpixel = 256;

struct Snapped {
    int64_t x, y;
};

Snapped Snap(const Vec3& p) {
    return {static_cast<int64_t>(std::lround(p.x * kSubpixel)),
            static_cast<int64_t>(std::lround(p.y * kSubpixel))};
}

// The layer's rows from `from` to `to` (within it) as a layer of their own.
SoftLayer RowsOf(const SoftLayer& layer, int from, int to) {
    SoftLayer part = layer;
    part.y = from;
    part.height = to - from;
    part.pixels = layer.pixels + static_cast<std::ptrdiff_t>(from - layer.y) * layer.stride * 4;
    return part;
}

// One edge of a counter-clockwise triangle: its value at a point is positive on the inside. A pixel
// centre exactly on it counts as inside for one of the two triangles that share it, the one for which
// it runs down (or right, when level): as the GPU does, a pixel on a left or a bottom edge is in.
struct Edge {
    int64_t stepX, stepY, atOrigin;  // per pixel right, per pixel up, at the centre of pixel (0, 0)
    Edge(const Snapped& a, const Snapped& b) {
        stepX = -(b.y - a.y) * kSubpixel;
        stepY = (b.x - a.x) * kSubpixel;
        const int64_t cx = kSubpixel / 2, cy = kSubpixel / 2;
        atOrigin = (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
        const bool owns = b.y < a.y || (b.y == a.y && b.x > a.x);
        if (!owns)
            atOrigin -= 1;  // the value on the edge itself is then below zero
    }
};

// Narrows [from, to) of row y to the pixels whose centres are inside all three edges.
void Span(const Edge edges[3], int y, int& from, int& to) {
    for (int k = 0; k < 3; ++k) {
        const Edge& e = edges[k];
        const int64_t at = e.atOrigin + e.stepY * y;  // at x = 0
        if (e.stepX == 0) {
            if (at < 0)
                to = from;
            continue;
        }
        if (e.stepX > 0) {  // at + stepX * x >= 0 from x = ceil(-at / stepX) on
            const int64_t n = -at;
            const int64_t first = n <= 0 ? -((-n) / e.stepX) : (n + e.stepX - 1) / e.stepX;
            from = static_cast<int>(std::max<int64_t>(from, first));
        } else {  // up to x = floor(at / -stepX)
            const int64_t step = -e.stepX;
            const int64_t last = at >= 0 ? at / step : -((-at + step - 1) / step);
            to = static_cast<int>(std::min<int64_t>(to, last + 1));
        }
    }
}

// A value across the triangle: at pixel centre (x, y) it is at + dx * x + dy * y.
struct Plane {
    float at, dx, dy;
};

// The plane through the values f0, f1, f2 at the corners p of a counter-clockwise triangle of twice
// the given area.
Plane PlaneOf(const Vec2 p[3], float f0, float f1, float f2, float twiceArea) {
    const float e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y, e2x = p[2].x - p[0].x, e2y = p[2].y - p[0].y;
    const float d1 = f1 - f0, d2 = f2 - f0;
    Plane plane;
    plane.dx = (d1 * e2y - d2 * e1y) / twiceArea;
    plane.dy = (d2 * e1x - d1 * e2x) / twiceArea;
    plane.at = f0 - plane.dx * (p[0].x - 0.5f) - plane.dy * (p[0].y - 0.5f);
    return plane;
}

// The source pixel (RGBA, 16-bit lanes, not premultiplied) laid under a premultiplied pixel that is
// not yet opaque: what the pixel lets through of it is added.
void Under(__m128i source, uint8_t* pixel) {
    const int alpha = _mm_extract_epi16(source, 3);
    if (alpha == 0)
        return;
    const __m128i zero = _mm_setzero_si128();
    if (alpha == 255 && pixel[3] == 0) {  // most of a pile: opaque over nothing yet
        const int32_t packed = _mm_cvtsi128_si32(_mm_packus_epi16(source, zero));
        std::memcpy(pixel, &packed, 4);
        return;
    }
    // Premultiplied: the colour times its alpha, the alpha as it is.
    const __m128i alphas = _mm_or_si128(_mm_and_si128(_mm_shufflelo_epi16(source, _MM_SHUFFLE(3, 3, 3, 3)),
                                                      _mm_set_epi16(0, 0, 0, 0, 0, -1, -1, -1)),
                                        _mm_set_epi16(0, 0, 0, 0, 255, 0, 0, 0));
    __m128i out = MulDiv255(source, alphas);
    if (pixel[3] != 0) {
        int32_t d;
        std::memcpy(&d, pixel, 4);
        const __m128i over = _mm_unpacklo_epi8(_mm_cvtsi32_si128(d), zero);
        out = _mm_add_epi16(over, MulDiv255(out, _mm_set1_epi16(static_cast<short>(255 - pixel[3]))));
    }
    const int32_t packed = _mm_cvtsi128_si32(_mm_packus_epi16(out, zero));
    std::memcpy(pixel, &packed, 4);
}

// Two pixels (RGBA, 16-bit lanes, not premultiplied) blended over two of the frame's (likewise) as
// the GPU's alpha blend does it: the colour weighed by the source's alpha, the alpha kept as coverage
// (the source's added to what the frame lets through).
__m128i OverPair(__m128i source, __m128i frame) {
    const __m128i alpha =
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i opaque = _mm_or_si128(_mm_and_si128(source, _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1)),
                                        _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
    return _mm_add_epi16(MulDiv255(opaque, alpha),
                         MulDiv255(frame, _mm_sub_epi16(_mm_set1_epi16(255), alpha)));
}

// One pixel blended over a pixel of the frame as OverPair blends two; nothing to blend where the
// source is clear or opaque (the same values).
void Over(__m128i source, uint8_t* pixel) {
    const int alpha = _mm_extract_epi16(source, 3);
    if (alpha == 0)
        return;
    const __m128i zero = _mm_setzero_si128();
    if (alpha != 255) {
        int32_t d;
        std::memcpy(&d, pixel, 4);
        source = OverPair(source, _mm_unpacklo_epi8(_mm_cvtsi32_si128(d), zero));
    }
    const int32_t packed = _mm_cvtsi128_si32(_mm_packus_epi16(source, zero));
    std::memcpy(pixel, &packed, 4);
}

// Two RGBA8 texels weighed 256 - f and f (f 0..256), rounded: RGBA in the four low 16-bit lanes.
__m128i Lerp(uint32_t first, uint32_t second, int f) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i pairs = _mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(first)),
                                                              _mm_cvtsi32_si128(static_cast<int>(second))),
                                            zero);
    const __m128i sum = _mm_madd_epi16(pairs, _mm_set1_epi32((f << 16) | (256 - f)));
    return _mm_packs_epi32(_mm_srli_epi32(_mm_add_epi32(sum, _mm_set1_epi32(128)), 8), zero);
}

// Bilinear samples along a row whose place up the texture is the same at every pixel (an upright
// quad's): the two texel rows round it are blended once for the texels the row reads, and each pixel
// only between two of those. Rounded once more than TexelSampler::Sample, at most a level apart.
class LevelRow {
  public:
    static constexpr int kMostTexels = 1024;

    // For the place ty up the texture and tx from first to last along it (texels times 256). False
    // where the row reads more texels than it holds.
    bool Begin(const TexelSampler& sampler, int ty, int first, int last) {
        ty -= 128;
        const int fy = ty & 255;
        const uint32_t* row0 =
            sampler.texels + static_cast<size_t>(sampler.Wrap(ty >> 8, sampler.height)) * sampler.width;
        const uint32_t* row1 =
            sampler.texels + static_cast<size_t>(sampler.Wrap((ty >> 8) + 1, sampler.height)) * sampler.width;
        // A texel to spare at either end for the rounding of positions stepped along the row.
        m_lowest = ((std::min(first, last) - 128) >> 8) - 1;
        const int highest = ((std::max(first, last) - 128) >> 8) + 2;
        if (highest - m_lowest >= kMostTexels)
            return false;
        m_last = highest - m_lowest - 1;
        m_uniform = true;
        for (int i = m_lowest; i <= highest; ++i) {
            const int column = sampler.Wrap(i, sampler.width);
            m_blended[i - m_lowest] = static_cast<uint32_t>(_mm_cvtsi128_si32(
                _mm_packus_epi16(Lerp(row0[column], row1[column], fy), _mm_setzero_si128())));
            m_uniform = m_uniform && m_blended[i - m_lowest] == m_blended[0];
        }
        return true;
    }

    __m128i At(int tx) const {
        tx -= 128;
        const int i = std::clamp((tx >> 8) - m_lowest, 0, m_last);
        return Lerp(m_blended[i], m_blended[i + 1], tx & 255);
    }

    // Whether every texel the row reads is the same (a panel's middle, stretched): then so is every
    // sample, At(anything).
    bool Uniform() const { return m_uniform; }

  private:
    int m_lowest = 0, m_last = 0;
    bool m_uniform = false;
    uint32_t m_blended[kMostTexels + 1];
};

// A level row's pixels blended over the frame four at a time, each sampled at tx + step * its place
// along the run (texels times 256) and tinted where `tinted`.
void OverLevelRun(const LevelRow& row, float tx, float step, int count, bool tinted, __m128i tint,
                  uint8_t* pixel) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i tints = _mm_unpacklo_epi64(tint, tint);
    const __m128 places = _mm_set_ps(3.0f, 2.0f, 1.0f, 0.0f);
    int k = 0;
    if (row.Uniform()) {  // one colour all along: filled in where it is opaque, else blended
        __m128i texel = row.At(TexelFixed(tx));
        if (tinted)
            texel = MulDiv255(texel, tint);
        const __m128i pair = _mm_unpacklo_epi64(texel, texel);
        if (_mm_extract_epi16(texel, 3) == 255) {
            const uint32_t packed = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(texel, zero)));
            std::fill_n(reinterpret_cast<uint32_t*>(pixel), count, packed);
            return;
        }
        for (; k + 3 < count; k += 4, pixel += 16) {
            const __m128i frame = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel),
                             _mm_packus_epi16(OverPair(pair, _mm_unpacklo_epi8(frame, zero)),
                                              OverPair(pair, _mm_unpackhi_epi8(frame, zero))));
        }
        for (; k < count; ++k, pixel += 4)
            Over(texel, pixel);
        return;
    }
    for (; k + 3 < count; k += 4, pixel += 16) {
        // The four positions as TexelFixed makes them.
        __m128 at = _mm_add_ps(_mm_set1_ps(tx),
                               _mm_mul_ps(_mm_set1_ps(step), _mm_add_ps(_mm_set1_ps(float(k)), places)));
        at = _mm_min_ps(_mm_max_ps(at, _mm_set1_ps(-1048575.0f)), _mm_set1_ps(1.0e9f));
        alignas(16) int fixed[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(fixed),
                        _mm_sub_epi32(_mm_cvttps_epi32(_mm_add_ps(at, _mm_set1_ps(1048576.0f))),
                                      _mm_set1_epi32(1048576)));
        __m128i first = _mm_unpacklo_epi64(row.At(fixed[0]), row.At(fixed[1]));
        __m128i second = _mm_unpacklo_epi64(row.At(fixed[2]), row.At(fixed[3]));
        if (tinted) {
            first = MulDiv255(first, tints);
            second = MulDiv255(second, tints);
        }
        const __m128i frame = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel));
        const __m128i out = _mm_packus_epi16(OverPair(first, _mm_unpacklo_epi8(frame, zero)),
                                             OverPair(second, _mm_unpackhi_epi8(frame, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel), out);
    }
    for (; k < count; ++k, pixel += 4) {
        __m128i texel = row.At(TexelFixed(tx + step * float(k)));
        if (tinted)
            texel = MulDiv255(texel, tint);
        Over(texel, pixel);
    }
}

// The vertex colour of a corner as 0..255.
short Tint(float f) {
    return static_cast<short>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f));
}

// One triangle into the layer, each covered pixel's sample laid in by `lay` (Under or Over).
// Laying under, pixels that are opaque already are passed over.
template <void (*lay)(__m128i, uint8_t*)>
void DrawTriangle(const QuadVertex* v, const TexelSampler& sampler, const SoftLayer& layer) {
    Snapped s[3] = {Snap(v[0].position), Snap(v[1].position), Snap(v[2].position)};
    int order[3] = {0, 1, 2};
    const int64_t twice = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
    if (twice == 0)
        return;
    if (twice < 0) {
        std::swap(s[1], s[2]);
        std::swap(order[1], order[2]);
    }
    const Edge edges[3] = {Edge(s[1], s[2]), Edge(s[2], s[0]), Edge(s[0], s[1])};
    // Rows and columns of the layer the triangle may reach.
    const int64_t minX = std::min({s[0].x, s[1].x, s[2].x}), maxX = std::max({s[0].x, s[1].x, s[2].x});
    const int64_t minY = std::min({s[0].y, s[1].y, s[2].y}), maxY = std::max({s[0].y, s[1].y, s[2].y});
    const int x0 = std::max(layer.x, static_cast<int>(minX / kSubpixel) - 1);
    const int x1 = std::min(layer.x + layer.width, static_cast<int>(maxX / kSubpixel) + 1);
    const int y0 = std::max(layer.y, static_cast<int>(minY / kSubpixel) - 1);
    const int y1 = std::min(layer.y + layer.height, static_cast<int>(maxY / kSubpixel) + 1);
    if (x1 <= x0 || y1 <= y0)
        return;

    const Vec2 p[3] = {Vec2(float(s[0].x), float(s[0].y)) / float(kSubpixel),
                       Vec2(float(s[1].x), float(s[1].y)) / float(kSubpixel),
                       Vec2(float(s[2].x), float(s[2].y)) / float(kSubpixel)};
    const float twiceArea = static_cast<float>(std::abs(twice)) / float(kSubpixel * kSubpixel);
    const QuadVertex& a = v[order[0]];
    const QuadVertex& b = v[order[1]];
    const QuadVertex& c = v[order[2]];
    const Plane u = PlaneOf(p, a.uv.x, b.uv.x, c.uv.x, twiceArea);
    const Plane w = PlaneOf(p, a.uv.y, b.uv.y, c.uv.y, twiceArea);
    const bool white = a.color == Vec4(1.0f) && b.color == Vec4(1.0f) && c.color == Vec4(1.0f);
    const bool flat = a.color == b.color && a.color == c.color;  // one tint: the same at every pixel
    const __m128i flatTint =
        _mm_set_epi16(0, 0, 0, 0, Tint(a.color[3]), Tint(a.color[2]), Tint(a.color[1]), Tint(a.color[0]));
    Plane colour[4] = {};
    for (int k = 0; k < 4 && !flat; ++k)
        colour[k] = PlaneOf(p, a.color[k], b.color[k], c.color[k], twiceArea);

    const float texelsX = 256.0f * sampler.width, texelsY = 256.0f * sampler.height;
    // Upright, each row stays at one place up the texture.
    const bool level = sampler.bilinear && w.dx == 0.0f;
    static thread_local LevelRow levelRow;
    for (int y = y0; y < y1; ++y) {
        int from = x0, to = x1;
        Span(edges, y, from, to);
        if (from >= to)
            continue;
        uint8_t* pixel =
            layer.pixels + (static_cast<std::ptrdiff_t>(y - layer.y) * layer.stride + (from - layer.x)) * 4;
        // Texel positions times 256 along the row.
        float tx = (u.at + u.dx * from + u.dy * y) * texelsX, ty = (w.at + w.dx * from + w.dy * y) * texelsY;
        const float stepX = u.dx * texelsX, stepY = w.dx * texelsY;
        const bool alongLevel =
            level && levelRow.Begin(sampler, TexelFixed(ty), TexelFixed(tx),
                                    TexelFixed(tx + stepX * static_cast<float>(to - 1 - from)));
        if constexpr (lay == &Over) {
            if (alongLevel && flat) {  // most of a UI: upright quads of one tint
                OverLevelRun(levelRow, tx, stepX, to - from, !white, flatTint, pixel);
                continue;
            }
        }
        for (int x = from; x < to; ++x, pixel += 4, tx += stepX, ty += stepY) {
            if constexpr (lay == &Under) {
                if (pixel[3] == 255)
                    continue;  // what lies nearer hides it
            }
            __m128i texel =
                alongLevel ? levelRow.At(TexelFixed(tx)) : sampler.Sample(TexelFixed(tx), TexelFixed(ty));
            if (flat && !white) {
                texel = MulDiv255(texel, flatTint);
            } else if (!white) {
                short tint[4];
                for (int k = 0; k < 4; ++k)
                    tint[k] = Tint(colour[k].at + colour[k].dx * x + colour[k].dy * y);
                texel = MulDiv255(texel, _mm_set_epi16(0, 0, 0, 0, tint[3], tint[2], tint[1], tint[0]));
            }
            lay(texel, pixel);
        }
    }
}

}  // namespace

void DrawSoftTriangles(const std::vector<QuadVertex>& vertices, const Texture2D& texture,
                       const SoftLayer& layer) {
    const TexelSampler sampler = TexelSampler::Of(texture);
    if (!sampler.texels || !layer.pixels)
        return;
    // Nearest first, each laid under what is drawn already: pixels that have turned opaque are not
    // sampled again, which in a pile is most of them. The rows in two parts at once.
    SplitRows(layer.y, layer.y + layer.height, [&](int from, int to) {
        const SoftLayer part = RowsOf(layer, from, to);
        for (size_t end = vertices.size() / 3 * 3; end >= 3; end -= 3)
            DrawTriangle<Under>(&vertices[end - 3], sampler, part);
    });
}

float TrianglesArea(const std::vector<QuadVertex>& v) {
    float area = 0.0f;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vec3 &a = v[i].position, &b = v[i + 1].position, &c = v[i + 2].position;
        area += 0.5f * std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    }
    return area;
}

void DrawSoftTrianglesOver(const std::vector<QuadVertex>& vertices, const Texture2D& texture,
                           const SoftLayer& frame) {
    const TexelSampler sampler = TexelSampler::Of(texture);
    if (!sampler.texels || !frame.pixels)
        return;
    // In order, each blended over what is drawn already. The rows in two parts at once where there
    // are pixels enough to pay for waking the helper.
    const PixelBox box = PixelsReached(vertices, frame.x + frame.width, frame.y + frame.height);
    const auto rows = [&](int from, int to) {
        const SoftLayer part = RowsOf(frame, from, to);
        for (size_t i = 0; i + 2 < vertices.size(); i += 3)
            DrawTriangle<Over>(&vertices[i], sampler, part);
    };
    const int from = std::max(frame.y, box.y0), to = std::min(frame.y + frame.height, box.y1);
    if (to <= from)
        return;  // none of it on the frame
    if (TrianglesArea(vertices) < kPixelsWorthSplitting)
        rows(from, to);
    else
        SplitRows(from, to, rows);
}

void LayOver(const SoftLayer& layer, const SoftLayer& frame) {
    const int x0 = std::max(layer.x, frame.x), x1 = std::min(layer.x + layer.width, frame.x + frame.width);
    const int y0 = std::max(layer.y, frame.y), y1 = std::min(layer.y + layer.height, frame.y + frame.height);
    if (x1 <= x0 || y1 <= y0 || !layer.pixels || !frame.pixels)
        return;
    SplitRows(y0, y1, [&](int from, int to) {
        const __m128i zero = _mm_setzero_si128();
        for (int y = from; y < to; ++y) {
            const uint8_t* in =
                layer.pixels + (static_cast<std::ptrdiff_t>(y - layer.y) * layer.stride + (x0 - layer.x)) * 4;
            uint8_t* out =
                frame.pixels + (static_cast<std::ptrdiff_t>(y - frame.y) * frame.stride + (x0 - frame.x)) * 4;
            for (int x = x0; x < x1; ++x, in += 4, out += 4) {
                if (in[3] == 0)
                    continue;
                if (in[3] == 255) {
                    std::memcpy(out, in, 4);
                    continue;
                }
                int32_t l, f;
                std::memcpy(&l, in, 4);
                std::memcpy(&f, out, 4);
                const __m128i through = MulDiv255(_mm_unpacklo_epi8(_mm_cvtsi32_si128(f), zero),
                                                  _mm_set1_epi16(static_cast<short>(255 - in[3])));
                const __m128i sum = _mm_add_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(l), zero), through);
                const int32_t packed = _mm_cvtsi128_si32(_mm_packus_epi16(sum, zero));
                std::memcpy(out, &packed, 4);
            }
        }
    });
}

PixelBox PixelsReached(const std::vector<QuadVertex>& vertices, int width, int height) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const QuadVertex& v : vertices) {
        x0 = std::min(x0, v.position.x);
        y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x);
        y1 = std::max(y1, v.position.y);
    }
    return {std::max(0, static_cast<int>(std::floor(x0))), std::max(0, static_cast<int>(std::floor(y0))),
            std::min(width, static_cast<int>(std::ceil(x1))),
            std::min(height, static_cast<int>(std::ceil(y1)))};
}

}  // namespace engine::ui
