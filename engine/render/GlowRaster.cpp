#include "engine/render/GlowRaster.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/core/SplitRows.h"
#include "engine/render/TexelSampler.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Opaque black: what the layer starts from.
constexpr uint32_t kCleared = 0xFF000000u;

__m128i Unpack(uint32_t pixel) {
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(pixel)), _mm_setzero_si128());
}

uint32_t Pack(__m128i lanes) {
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(lanes, _mm_setzero_si128())));
}

// The first and one past the last layer pixel whose centre lies in [from, to), within [0, size).
void Covered(float from, float to, int size, int& first, int& end) {
    first = std::max(0, static_cast<int>(std::ceil(from - 0.5f)));
    end = std::min(size, static_cast<int>(std::ceil(to - 0.5f)));
}

// Where a sample falls between texel centres along one side: the two texels (wrapped as the texture
// wraps) and the weight of the second, out of 256; or the one texel, at full weight, for point sampling.
struct TexelPair {
    int first, second, weight;
};

TexelPair PairAt(const TexelSampler& sampler, int fixed256, int size) {
    if (!sampler.bilinear) {
        const int i = sampler.Wrap(fixed256 >> 8, size);
        return {i, i, 0};
    }
    const int at = fixed256 - 128;
    return {sampler.Wrap(at >> 8, size), sampler.Wrap((at >> 8) + 1, size), at & 255};
}

// a * (256 - w) + b * w, over 256 and rounded, in 16-bit lanes of 0..255.
__m128i Lerp(__m128i a, __m128i b, __m128i wA, __m128i wB) {
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a, wA), _mm_mullo_epi16(b, wB)), _mm_set1_epi16(128)), 8);
}

// Filtered one side at a time: each row first weighs the two texture rows round it into one, then
// each pixel the two texels of that row round it, two pixels at a time.
void DrawQuad(GlowPicture& layer, const GlowQuad& q, const TexelSampler& sampler, int rowFrom, int rowTo) {
    const float sx = static_cast<float>(layer.width) / layer.viewWidth;
    const float sy = static_cast<float>(layer.height) / layer.viewHeight;
    const float x0 = q.min.x * sx, x1 = q.max.x * sx, y0 = q.min.y * sy, y1 = q.max.y * sy;
    if (!(x1 > x0 && y1 > y0))
        return;
    int i0, i1, j0, j1;
    Covered(x0, x1, layer.width, i0, i1);
    Covered(y0, y1, layer.height, j0, j1);
    j0 = std::max(j0, rowFrom);
    j1 = std::min(j1, rowTo);
    if (i1 <= i0 || j1 <= j0)
        return;
    const float du = 256.0f * static_cast<float>(sampler.width) / (x1 - x0);
    const float dv = 256.0f * static_cast<float>(sampler.height) / (y1 - y0);
    // The columns in pairs (the last one twice where they are odd): their texels and weights.
    const int columns = i1 - i0, pairs = (columns + 1) / 2;
    std::vector<TexelPair> across(static_cast<size_t>(pairs) * 2);
    int lowest = sampler.width, highest = 0;
    for (int k = 0; k < pairs * 2; ++k) {
        const int i = i0 + std::min(k, columns - 1);
        across[static_cast<size_t>(k)] =
            PairAt(sampler, TexelFixed((static_cast<float>(i) + 0.5f - x0) * du), sampler.width);
        lowest =
            std::min({lowest, across[static_cast<size_t>(k)].first, across[static_cast<size_t>(k)].second});
        highest =
            std::max({highest, across[static_cast<size_t>(k)].first, across[static_cast<size_t>(k)].second});
    }
    // Each pair's weights of its first and second texels, four lanes a pixel.
    std::vector<std::array<int16_t, 16>> weights(static_cast<size_t>(pairs));
    for (int k = 0; k < pairs; ++k) {
        for (int lane = 0; lane < 8; ++lane) {
            const int w = across[static_cast<size_t>(2 * k + lane / 4)].weight;
            weights[static_cast<size_t>(k)][static_cast<size_t>(lane)] = static_cast<int16_t>(256 - w);
            weights[static_cast<size_t>(k)][static_cast<size_t>(lane) + 8] = static_cast<int16_t>(w);
        }
    }
    short tint[4];
    for (int k = 0; k < 4; ++k)
        tint[k] = static_cast<short>(std::lround(std::clamp(q.color[k], 0.0f, 1.0f) * 255.0f));
    const __m128i colour =
        _mm_set_epi16(tint[3], tint[2], tint[1], tint[0], tint[3], tint[2], tint[1], tint[0]);
    const __m128i noAlpha = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i zero = _mm_setzero_si128();
    // One texture row weighed from two, 16 bits a channel, over the texels the columns reach.
    std::vector<uint16_t> row(static_cast<size_t>(sampler.width) * 4);
    const bool odd = columns % 2 != 0;
    for (int j = j0; j < j1; ++j) {
        const TexelPair down =
            PairAt(sampler, TexelFixed((static_cast<float>(j) + 0.5f - y0) * dv), sampler.height);
        const uint32_t* lower = sampler.texels + static_cast<size_t>(down.first) * sampler.width;
        const uint32_t* upper = sampler.texels + static_cast<size_t>(down.second) * sampler.width;
        const __m128i wLower = _mm_set1_epi16(static_cast<short>(256 - down.weight));
        const __m128i wUpper = _mm_set1_epi16(static_cast<short>(down.weight));
        int t = lowest;
        for (; t + 1 <= highest; t += 2) {  // two texels at a time
            const __m128i a =
                _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(lower + t)), zero);
            const __m128i b =
                _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(upper + t)), zero);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(&row[static_cast<size_t>(t) * 4]),
                             Lerp(a, b, wLower, wUpper));
        }
        if (t == highest) {
            const __m128i a = Unpack(lower[t]), b = Unpack(upper[t]);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(&row[static_cast<size_t>(t) * 4]),
                             Lerp(a, b, wLower, wUpper));
        }
        uint32_t* out = layer.pixels.data() + static_cast<size_t>(j) * static_cast<size_t>(layer.width) + i0;
        for (int k = 0; k < pairs; ++k) {
            const TexelPair& p = across[static_cast<size_t>(2 * k)];
            const TexelPair& n = across[static_cast<size_t>(2 * k + 1)];
            const __m128i left = _mm_unpacklo_epi64(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&row[static_cast<size_t>(p.first) * 4])),
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&row[static_cast<size_t>(n.first) * 4])));
            const __m128i right = _mm_unpacklo_epi64(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&row[static_cast<size_t>(p.second) * 4])),
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&row[static_cast<size_t>(n.second) * 4])));
            const __m128i texel = MulDiv255(
                Lerp(
                    left, right,
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights[static_cast<size_t>(k)].data())),
                    _mm_loadu_si128(
                        reinterpret_cast<const __m128i*>(weights[static_cast<size_t>(k)].data() + 8))),
                colour);
            // The additive blend: the colour times its alpha, added; the layer's alpha stays one.
            const __m128i alphas = _mm_shufflehi_epi16(_mm_shufflelo_epi16(texel, _MM_SHUFFLE(3, 3, 3, 3)),
                                                       _MM_SHUFFLE(3, 3, 3, 3));
            const __m128i added = _mm_packus_epi16(_mm_and_si128(MulDiv255(texel, alphas), noAlpha), zero);
            uint32_t* at = out + 2 * k;
            if (odd && k == pairs - 1) {
                at[0] = static_cast<uint32_t>(
                    _mm_cvtsi128_si32(_mm_adds_epu8(_mm_cvtsi32_si128(static_cast<int>(at[0])), added)));
            } else {
                _mm_storel_epi64(reinterpret_cast<__m128i*>(at),
                                 _mm_adds_epu8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)), added));
            }
        }
    }
}

// Where a picture's pixel centre falls between the layer's pixel centres along one side: the two
// layer pixels (held at the edges) and the weight of the second, out of 256.
struct Between {
    int first, second, weight;
};

Between BetweenAt(int pixel, float layerPixels, float pictureSide, int size) {
    const float at = (static_cast<float>(pixel) + 0.5f) * layerPixels / pictureSide - 0.5f;
    const float below = std::floor(at);
    const int i = static_cast<int>(below);
    return {std::clamp(i, 0, size - 1), std::clamp(i + 1, 0, size - 1),
            static_cast<int>((at - below) * 256.0f)};
}

}  // namespace

void BeginGlowPicture(GlowPicture& layer, float viewWidth, float viewHeight, int scale) {
    layer.viewWidth = viewWidth;
    layer.viewHeight = viewHeight;
    layer.width = scale > 0 ? (static_cast<int>(viewWidth) + scale - 1) / scale : 0;
    layer.height = scale > 0 ? (static_cast<int>(viewHeight) + scale - 1) / scale : 0;
    layer.pixels.assign(
        static_cast<size_t>(std::max(0, layer.width)) * static_cast<size_t>(std::max(0, layer.height)),
        kCleared);
}

void DrawGlowQuads(GlowPicture& layer, const std::vector<GlowQuad>& quads, const Texture2D& texture) {
    const TexelSampler sampler = TexelSampler::Of(texture);
    if (!sampler.texels || layer.pixels.empty())
        return;
    SplitRows(0, layer.height, [&](int from, int to) {
        for (const GlowQuad& q : quads)
            DrawQuad(layer, q, sampler, from, to);
    });
}

void DrawQuadsOver(const HeldPicture& picture, uint8_t* colour, const std::vector<GlowQuad>& quads,
                   const Texture2D& texture, bool additive) {
    const TexelSampler sampler = TexelSampler::Of(texture);
    if (!sampler.texels || !colour)
        return;
    const __m128i zero = _mm_setzero_si128();
    const __m128i noAlpha = _mm_set_epi16(0, 0, 0, 0, 0, -1, -1, -1);
    for (const GlowQuad& q : quads) {
        int i0, i1, j0, j1;
        Covered(q.min.x, q.max.x, picture.width, i0, i1);
        Covered(q.min.y, q.max.y, picture.height, j0, j1);
        if (!(q.max.x > q.min.x && q.max.y > q.min.y) || i1 <= i0 || j1 <= j0)
            continue;
        const float du = 256.0f * static_cast<float>(sampler.width) / (q.max.x - q.min.x);
        const float dv = 256.0f * static_cast<float>(sampler.height) / (q.max.y - q.min.y);
        short tint[4];
        for (int k = 0; k < 4; ++k)
            tint[k] = static_cast<short>(std::lround(std::clamp(q.color[k], 0.0f, 1.0f) * 255.0f));
        const __m128i tinted = _mm_set_epi16(0, 0, 0, 0, tint[3], tint[2], tint[1], tint[0]);
        for (int j = j0; j < j1; ++j) {
            const int ty = TexelFixed((static_cast<float>(j) + 0.5f - q.min.y) * dv);
            const size_t row = static_cast<size_t>(j) * static_cast<size_t>(picture.width);
            for (int i = i0; i < i1; ++i) {
                if (!(q.depth <= picture.depth[row + i]))
                    continue;  // behind what the picture holds there
                const int tx = TexelFixed((static_cast<float>(i) + 0.5f - q.min.x) * du);
                const __m128i texel = MulDiv255(sampler.Sample(tx, ty), tinted);
                const int alpha = _mm_extract_epi16(texel, 3);
                if (alpha == 0)
                    continue;
                uint32_t packed;
                std::memcpy(&packed, colour + (row + i) * 4, 4);
                const __m128i under = Unpack(packed);
                __m128i out;
                if (additive) {  // the colour times its alpha added, the alpha left as it was
                    out = _mm_add_epi16(
                        under,
                        _mm_and_si128(MulDiv255(texel, _mm_set1_epi16(static_cast<short>(alpha))), noAlpha));
                } else {  // over: the colour times its alpha, the alpha as it is, and what shows through
                    const __m128i alphas =
                        _mm_or_si128(_mm_and_si128(_mm_set1_epi16(static_cast<short>(alpha)), noAlpha),
                                     _mm_set_epi16(0, 0, 0, 0, 255, 0, 0, 0));
                    out = _mm_add_epi16(MulDiv255(texel, alphas),
                                        MulDiv255(under, _mm_set1_epi16(static_cast<short>(255 - alpha))));
                }
                packed = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(out, zero)));
                std::memcpy(colour + (row + i) * 4, &packed, 4);
            }
        }
    }
}

namespace {

// A layer row filtered up to the box's columns (16 bits a channel, alpha left out: the additive
// blend leaves the frame's alpha as it is).
void WidenRow(const GlowPicture& layer, int j, const std::vector<Between>& columns, uint16_t* into) {
    const uint32_t* row = layer.pixels.data() + static_cast<size_t>(j) * static_cast<size_t>(layer.width);
    const __m128i noAlpha = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    size_t x = 0;
    for (; x + 1 < columns.size(); x += 2) {
        const Between& c = columns[x];
        const Between& d = columns[x + 1];
        const __m128i left = _mm_unpacklo_epi64(Unpack(row[c.first]), Unpack(row[d.first]));
        const __m128i right = _mm_unpacklo_epi64(Unpack(row[c.second]), Unpack(row[d.second]));
        const auto wc = static_cast<short>(c.weight), wd = static_cast<short>(d.weight);
        const __m128i wRight = _mm_set_epi16(wd, wd, wd, wd, wc, wc, wc, wc);
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(into + x * 4),
            _mm_and_si128(Lerp(left, right, _mm_sub_epi16(_mm_set1_epi16(256), wRight), wRight), noAlpha));
    }
    if (x < columns.size()) {
        const Between& c = columns[x];
        const __m128i w = _mm_set1_epi16(static_cast<short>(c.weight));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(into + x * 4),
                         _mm_and_si128(Lerp(Unpack(row[c.first]), Unpack(row[c.second]),
                                            _mm_sub_epi16(_mm_set1_epi16(256), w), w),
                                       noAlpha));
    }
}

// Rows [from, to) of AddGlowPicture, into `out` (the whole box's pixels).
void AddGlowRows(const GlowPicture& layer, const HeldPicture& picture, const PixelBox& box,
                 const std::vector<Between>& columns, float layerDepth, int from, int to, uint8_t* out) {
    const int width = box.Width();
    // The two layer rows round the picture's row, filtered up to its columns once each: a layer row
    // serves several picture rows in turn.
    std::vector<uint16_t> widened[2] = {std::vector<uint16_t>(static_cast<size_t>(width) * 4 + 8),
                                        std::vector<uint16_t>(static_cast<size_t>(width) * 4 + 8)};
    int held[2] = {-1, -1};
    auto widenedRow = [&](int j, int keep) -> const uint16_t* {
        for (int k = 0; k < 2; ++k) {
            if (held[k] == j)
                return widened[k].data();
        }
        const int k = held[0] == keep ? 1 : 0;  // the slot not holding the row still wanted
        WidenRow(layer, j, columns, widened[k].data());
        held[k] = j;
        return widened[k].data();
    };
    const __m128 depthOfLayer = _mm_set1_ps(layerDepth);
    for (int y = from; y < to; ++y) {
        const Between rows = BetweenAt(y, static_cast<float>(layer.height), layer.viewHeight, layer.height);
        const uint16_t* lower = widenedRow(rows.first, rows.second);
        const uint16_t* upper = widenedRow(rows.second, rows.first);
        const __m128i wLower = _mm_set1_epi16(static_cast<short>(256 - rows.weight));
        const __m128i wUpper = _mm_set1_epi16(static_cast<short>(rows.weight));
        const size_t at =
            static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(box.x0);
        const uint8_t* base = picture.colour + at * 4;
        const float* depth = picture.depth + at;
        uint8_t* row = out + static_cast<size_t>(y - box.y0) * static_cast<size_t>(width) * 4;
        // Four pixels at a time: those at the layer's depth or behind it take the glow (where
        // something stands in front, the depth test keeps the picture as it is).
        int x = 0;
        for (; x + 3 < width; x += 4) {
            const __m128i shows = _mm_castps_si128(_mm_cmple_ps(depthOfLayer, _mm_loadu_ps(depth + x)));
            const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + x * 4));
            if (_mm_movemask_epi8(shows) == 0) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x * 4), under);
                continue;
            }
            const auto* l = reinterpret_cast<const __m128i*>(lower + static_cast<size_t>(x) * 4);
            const auto* u = reinterpret_cast<const __m128i*>(upper + static_cast<size_t>(x) * 4);
            const __m128i first = Lerp(_mm_loadu_si128(l), _mm_loadu_si128(u), wLower, wUpper);
            const __m128i second = Lerp(_mm_loadu_si128(l + 1), _mm_loadu_si128(u + 1), wLower, wUpper);
            const __m128i zero = _mm_setzero_si128();
            const __m128i sum = _mm_packus_epi16(_mm_add_epi16(_mm_unpacklo_epi8(under, zero), first),
                                                 _mm_add_epi16(_mm_unpackhi_epi8(under, zero), second));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x * 4),
                             _mm_or_si128(_mm_and_si128(shows, sum), _mm_andnot_si128(shows, under)));
        }
        for (; x < width; ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, base + x * 4, 4);
            if (layerDepth <= depth[x]) {
                const __m128i glow =
                    Lerp(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(lower + x * 4)),
                         _mm_loadl_epi64(reinterpret_cast<const __m128i*>(upper + x * 4)), wLower, wUpper);
                pixel = Pack(_mm_add_epi16(Unpack(pixel), glow));
            }
            std::memcpy(row + x * 4, &pixel, 4);
        }
    }
}

}  // namespace

void AddGlowPicture(const GlowPicture& layer, const HeldPicture& picture, const PixelBox& box,
                    float layerDepth, std::vector<uint8_t>& out) {
    const int width = std::max(0, box.Width());
    out.resize(static_cast<size_t>(width) * static_cast<size_t>(std::max(0, box.Height())) * 4);
    if (out.empty() || layer.pixels.empty())
        return;
    std::vector<Between> columns;
    columns.reserve(static_cast<size_t>(width));
    for (int x = box.x0; x < box.x1; ++x)
        columns.push_back(BetweenAt(x, static_cast<float>(layer.width), layer.viewWidth, layer.width));
    SplitRows(box.y0, box.y1, [&](int from, int to) {
        AddGlowRows(layer, picture, box, columns, layerDepth, from, to, out.data());
    });
}

}  // namespace engine
