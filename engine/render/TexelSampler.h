#pragma once

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>

namespace engine {

class Texture2D;

// Reading a texture on the processor as the GPU samples it: its texels, size, filter and wrap.
// Positions are in texels times 256 (texel centres at halves); colours come back as RGBA in the
// four low 16-bit lanes, 0..255.
struct TexelSampler {
    const uint32_t* texels = nullptr;
    int width = 0, height = 0;
    bool bilinear = true, repeat = false;
    bool powerOfTwo = false;

    // The texture's sampler; none (texels null) when its pixels are not all there.
    static TexelSampler Of(const Texture2D& texture);

    int Wrap(int i, int size) const {
        if (!repeat)
            return std::clamp(i, 0, size - 1);
        return powerOfTwo ? (i & (size - 1)) : ((i % size) + size) % size;
    }

    [[gnu::always_inline]] __m128i Sample(int tx, int ty) const {
        const __m128i zero = _mm_setzero_si128();
        if (!bilinear) {
            const int i = Wrap(tx >> 8, width), j = Wrap(ty >> 8, height);
            return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(texels[j * width + i])), zero);
        }
        // Between the four texel centres round the point, 8 bits of its place weigh them.
        tx -= 128;
        ty -= 128;
        const int fx = tx & 255, fy = ty & 255;
        const int x0 = Wrap(tx >> 8, width), x1 = Wrap((tx >> 8) + 1, width);
        const uint32_t* row0 = texels + static_cast<size_t>(Wrap(ty >> 8, height)) * width;
        const uint32_t* row1 = texels + static_cast<size_t>(Wrap((ty >> 8) + 1, height)) * width;
        // Each texel's channels interleaved with its right-hand neighbour's, weighed in pairs.
        const __m128i top =
            _mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(row0[x0])),
                                                _mm_cvtsi32_si128(static_cast<int>(row0[x1]))),
                              zero);
        const __m128i bottom =
            _mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(row1[x0])),
                                                _mm_cvtsi32_si128(static_cast<int>(row1[x1]))),
                              zero);
        // Four weights that add up to 256.
        const int w10 = (fx * (256 - fy)) >> 8, w01 = ((256 - fx) * fy) >> 8, w11 = (fx * fy) >> 8;
        const int w00 = 256 - w10 - w01 - w11;
        const __m128i wTop = _mm_set1_epi32((w10 << 16) | w00);
        const __m128i wBottom = _mm_set1_epi32((w11 << 16) | w01);
        __m128i sum = _mm_add_epi32(_mm_madd_epi16(top, wTop), _mm_madd_epi16(bottom, wBottom));
        sum = _mm_srli_epi32(_mm_add_epi32(sum, _mm_set1_epi32(128)), 8);
        return _mm_packs_epi32(sum, zero);
    }
};

// A position in texels times 256 as a whole number, rounded down. The offset of 2^20 keeps an eighth of
// a unit of precision in a float; positions beyond -4096 texels, or millions of texels the other way,
// are held at those limits rather than overflow (no picture of ours is sampled that far out).
inline int TexelFixed(float texels256) {
    return static_cast<int>(std::clamp(texels256, -1048575.0f, 1.0e9f) + 1048576.0f) - 1048576;
}

// x * y / 255, rounded, for 16-bit lanes of 0..255.
inline __m128i MulDiv255(__m128i x, __m128i y) {
    const __m128i p = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(p, _mm_srli_epi16(p, 8)), 8);
}

}  // namespace engine
