#include "engine/backend/SurfaceCopy.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/SplitRows.h"

namespace engine {
namespace {

// Red and blue of a pixel read as a little-endian word (0xAABBGGRR) change places, and alpha is
// made opaque: 0xFFRRGGBB, as X11 and SDL's offscreen driver lay out their 32-bit surfaces.
uint32_t ToXrgb(uint32_t rgba) {
    // With bytes R=11, G=22, B=33, A=80 (hex) the word is 0x80332211 and the result 0xFF112233.
    return 0xFF000000u | ((rgba & 0xFFu) << 16) | (rgba & 0xFF00u) | ((rgba >> 16) & 0xFFu);
}

void CopyRowToXrgb(const uint8_t* from, uint8_t* to, int w) {
    int x = 0;
#if defined(__SSE2__)
    // Four pixels at a time: a frame is a million of them, each frame.
    const __m128i redBlue = _mm_set1_epi32(0x00FF00FF), green = _mm_set1_epi32(0x0000FF00),
                  opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    // Runs only while four whole pixels remain: at w = 10 it handles 0 to 7 and leaves 8 and 9 to
    // the loop below.
    for (; x + 4 <= w; x += 4) {
        const __m128i v =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + static_cast<size_t>(x) * 4));
        const __m128i rb = _mm_and_si128(v, redBlue);
        // Each lane holds 0x00BB00RR, so shifting it 16 bits both ways and joining the halves
        // gives 0x00RR00BB.
        const __m128i swapped = _mm_or_si128(_mm_slli_epi32(rb, 16), _mm_srli_epi32(rb, 16));
        const __m128i out = _mm_or_si128(_mm_or_si128(swapped, _mm_and_si128(v, green)), opaque);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + static_cast<size_t>(x) * 4), out);
    }
#endif
    for (; x < w; ++x) {
        uint32_t pixel = 0;
        std::memcpy(&pixel, from + static_cast<size_t>(x) * 4, 4);
        pixel = ToXrgb(pixel);
        std::memcpy(to + static_cast<size_t>(x) * 4, &pixel, 4);
    }
}

// The rows in two halves at once: the rasterizer's threads are done with the frame by now.
void CopyToXrgb(const uint8_t* frame, int width, int height, int w, int h, uint8_t* pixels, int pitch) {
    SplitRows(0, h, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const uint8_t* from =
                frame + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4;
            CopyRowToXrgb(from, pixels + static_cast<ptrdiff_t>(y) * pitch, w);
        }
    });
}

}  // namespace

void CopyFrameToSurface(const std::vector<uint8_t>& rgbaBottomUp, int width, int height, SDL_Surface& surface,
                        std::vector<uint8_t>& scratch) {
    // The cast comes first so the product is computed in size_t and cannot overflow int.
    if (width <= 0 || height <= 0 || rgbaBottomUp.size() < static_cast<size_t>(width) * height * 4)
        return;
    const int w = std::min(width, surface.w), h = std::min(height, surface.h);
    if (w <= 0 || h <= 0)
        return;
    if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0)
        return;
    auto* pixels = static_cast<uint8_t*>(surface.pixels);
    const Uint32 format = surface.format->format;
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
        CopyToXrgb(rgbaBottomUp.data(), width, height, w, h, pixels, surface.pitch);
    } else {
        const size_t row = static_cast<size_t>(w) * 4;
        // Rows are packed at w pixels, without the frame's clipped remainder, so row is also the
        // source pitch given to SDL.
        scratch.resize(row * static_cast<size_t>(h));
        for (int y = 0; y < h; ++y) {
            std::memcpy(
                scratch.data() + static_cast<size_t>(y) * row,
                rgbaBottomUp.data() + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4,
                row);
        }
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, scratch.data(), static_cast<int>(row), format, pixels,
                          surface.pitch);
    }
    if (SDL_MUSTLOCK(&surface))
        SDL_UnlockSurface(&surface);
}

}  // namespace engine
