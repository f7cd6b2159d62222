/*
 * Holds pictures as premultiplied floats and turns them into 8-bit PNG bytes only when writing, so
 * stacked layers do not pile up rounding errors. Colours enter and leave as straight values: Set
 * and Blend multiply by alpha, Get divides it out again. Mask is a single plane of coverage that
 * BlendMask feeds into Blend. Blend and Mask::At tolerate coordinates outside the picture, while
 * Set, Get, Fade and StoredAlpha index directly and need valid ones.
 */
#include "tools/genassets/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Static so the engine's own copy (screenshots) can never clash with this one at link time.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace genassets {

// Interpolates alpha as well, and does not clamp t: values outside 0..1 extrapolate.
Rgba Mix(const Rgba& a, const Rgba& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba WithAlpha(Rgba c, float a) {
    c.a = a;
    return c;
}

// For example 0xF2B233 gives 242, 178 and 51 over 255, about 0.95, 0.70 and 0.20. Bits above the
// lowest 24 are ignored.
Rgba Hex(unsigned rgb, float a) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
}

Image::Image(int width, int height, Rgba fill)
    : m_width(width), m_height(height), m_px(size_t(width) * height * 4) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            Set(x, y, fill);
    }
}

// Pixels outside are skipped, so callers may let shapes hang over the edge. Alpha and coverage
// multiply: white at alpha 0.5 and coverage 0.5 over opaque black gives a = 0.25, so the pixel
// becomes 0.25 grey and stays opaque.
void Image::Blend(int x, int y, const Rgba& c, float coverage) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0.0f)
        return;
    float* p = &m_px[Index(x, y)];
    float keep = 1.0f - a;
    p[0] = c.r * a + p[0] * keep;
    p[1] = c.g * a + p[1] * keep;
    p[2] = c.b * a + p[2] * keep;
    p[3] = a + p[3] * keep;
}

void Image::Set(int x, int y, const Rgba& c) {
    float* p = &m_px[Index(x, y)];
    p[0] = c.r * c.a;
    p[1] = c.g * c.a;
    p[2] = c.b * c.a;
    p[3] = c.a;
}

Rgba Image::Get(int x, int y) const {
    const float* p = &m_px[Index(x, y)];
    // Avoids dividing by zero. The colour of a fully clear pixel is lost in premultiplied storage,
    // so it reads back as clear black.
    if (p[3] <= 0.0f)
        return {0, 0, 0, 0};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

void Image::Fade(int x, int y, float factor) {
    // Scaling all four channels alike leaves the straight colour unchanged.
    float* p = &m_px[Index(x, y)];
    for (int i = 0; i < 4; ++i)
        p[i] *= factor;
}

void Image::Draw(const Image& other, int ox, int oy) {
    for (int y = 0; y < other.Height(); ++y) {
        for (int x = 0; x < other.Width(); ++x) {
            // Get returns a straight colour because Blend multiplies by alpha itself; passing
            // stored values would apply alpha twice.
            Rgba c = other.Get(x, y);
            Blend(ox + x, oy + y, c, 1.0f);
        }
    }
}

Image Image::Downscaled(int factor) const {
    // Integer division drops leftover columns and rows: 100 wide by 8 gives 12, and the last 4
    // columns are not read. The factor must be at least 1.
    Image out(m_width / factor, m_height / factor);
    float n = float(factor * factor);
    for (int y = 0; y < out.Height(); ++y) {
        for (int x = 0; x < out.Width(); ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int j = 0; j < factor; ++j) {
                for (int i = 0; i < factor; ++i) {
                    // Averages the premultiplied values, so clear pixels add no colour and edges
                    // get no dark fringe.
                    const float* p = &m_px[Index(x * factor + i, y * factor + j)];
                    for (int k = 0; k < 4; ++k)
                        sum[k] += p[k];
                }
            }
            float* q = &out.m_px[out.Index(x, y)];
            for (int k = 0; k < 4; ++k)
                q[k] = sum[k] / n;
        }
    }
    return out;
}

namespace {

uint8_t Quantize(float v, float jitter) {
    // Rounds to nearest, so 0.5 becomes 128, and clamps before narrowing so that jitter cannot
    // wrap 255 round to 0.
    return uint8_t(std::clamp(std::lround(v * 255.0f + jitter), 0L, 255L));
}

// Ordered (Bayer 4 x 4) offsets in -0.5..0.5 of a step: enough to break up banding in soft gradients,
// and a repeating pattern compresses far better than random noise.
float BayerOffset(int x, int y) {
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // Runs from -0.46875 to 0.46875 and averages zero. Staying under half a step means a value
    // already on an 8-bit level is not moved.
    return (float(kBayer[y & 3][x & 3]) + 0.5f) / 16.0f - 0.5f;
}

}  // namespace

int Image::StoredAlpha(int x, int y) const {
    // WritePng calls this for its alpha channel, so tables built from it match the file. Alpha
    // gets no jitter, even when dithering.
    return Quantize(m_px[Index(x, y) + 3], 0.0f);
}

bool Image::WritePng(const std::filesystem::path& file, bool withAlpha, bool dither) const {
    int channels = withAlpha ? 4 : 3;
    std::vector<uint8_t> bytes(size_t(m_width) * m_height * channels);
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            Rgba c = Get(x, y);
            // Without an alpha channel the picture is flattened onto black.
            if (!withAlpha)
                c = Rgba{c.r * c.a, c.g * c.a, c.b * c.a, 1.0f};
            float jitter = dither ? BayerOffset(x, y) : 0.0f;
            uint8_t* q = &bytes[(size_t(y) * m_width + x) * channels];
            q[0] = Quantize(c.r, jitter);
            q[1] = Quantize(c.g, jitter);
            q[2] = Quantize(c.b, jitter);
            if (withAlpha)
                q[3] = uint8_t(StoredAlpha(x, y));
        }
    }
    std::string path = file.string();
    return stbi_write_png(path.c_str(), m_width, m_height, channels, bytes.data(), m_width * channels) != 0;
}

float Mask::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0.0f;
    return m_v[size_t(y) * m_width + x];
}

// Writes to a new mask, since growing in place would spread pixels already grown. With radius 2, a
// neighbour at distance 1 has weight 1, at 2 weight 0.5, and from 2.5 on none. The work per pixel
// grows with the square of the radius.
Mask Mask::Dilated(float radius) const {
    Mask out(m_width, m_height);
    int r = int(std::ceil(radius));
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            float best = 0.0f;
            for (int j = -r; j <= r; ++j) {
                for (int i = -r; i <= r; ++i) {
                    float d = std::sqrt(float(i * i + j * j));
                    // Soft rim: a neighbour one pixel past the radius still counts partly.
                    float w = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
                    if (w > 0.0f)
                        best = std::max(best, At(x + i, y + j) * w);
                }
            }
            out.Ref(x, y) = best;
        }
    }
    return out;
}

void BlendMask(Image& img, const Mask& mask, const Rgba& colour, int dx, int dy) {
    for (int y = 0; y < img.Height(); ++y) {
        for (int x = 0; x < img.Width(); ++x) {
            // Subtracting the shift moves the mask right and down for positive dx and dy. The mask
            // may differ in size from the picture, as At gives 0 outside it.
            float m = mask.At(x - dx, y - dy);
            if (m > 0.0f)
                img.Blend(x, y, colour, m);
        }
    }
}

}  // namespace genassets
