#pragma once

#include <filesystem>
#include <vector>

#include <glm/vec2.hpp>

namespace genassets {

// A straight (non-premultiplied) colour, each channel 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

Rgba Mix(const Rgba& a, const Rgba& b, float t);
Rgba WithAlpha(Rgba c, float a);
// Hex colour 0xRRGGBB, opaque.
Rgba Hex(unsigned rgb, float a = 1.0f);

// A float RGBA picture stored premultiplied, so layers composite with plain "over". Pixel (0, 0) is the
// top-left corner, as in the PNG file; pixel centres sit at +0.5.
class Image {
  public:
    Image(int width, int height, Rgba fill = {0, 0, 0, 0});

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Composites colour over the pixel with the given coverage (0..1).
    void Blend(int x, int y, const Rgba& colour, float coverage);
    void Set(int x, int y, const Rgba& colour);
    Rgba Get(int x, int y) const;  // straight colour
    float Alpha(int x, int y) const { return m_px[Index(x, y) + 3]; }

    // Multiplies the alpha (and so the whole premultiplied pixel) by factor.
    void Fade(int x, int y, float factor);
    // Draws other over this one with its top-left corner at (ox, oy).
    void Draw(const Image& other, int ox, int oy);
    // Box-filtered reduction by an integer factor.
    Image Downscaled(int factor) const;

    // 8-bit PNG. Opaque pictures may drop the alpha channel; dither adds a tiny deterministic noise
    // before rounding so soft gradients do not band. False (and a logged reason) when the file fails.
    bool WritePng(const std::filesystem::path& file, bool withAlpha = true, bool dither = false) const;
    // The 8-bit alpha that WritePng stores for a pixel.
    int StoredAlpha(int x, int y) const;

  private:
    size_t Index(int x, int y) const { return (static_cast<size_t>(y) * m_width + x) * 4; }

    int m_width;
    int m_height;
    std::vector<float> m_px;
};

// A coverage mask (0..1 per pixel), used for text and other shapes drawn in several passes.
class Mask {
  public:
    Mask(int width, int height) : m_width(width), m_height(height), m_v(size_t(width) * height, 0.0f) {}
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    float At(int x, int y) const;  // 0 outside
    float& Ref(int x, int y) { return m_v[size_t(y) * m_width + x]; }
    // Grows the covered area by radius pixels (max over a disc), keeping soft edges.
    Mask Dilated(float radius) const;

  private:
    int m_width;
    int m_height;
    std::vector<float> m_v;
};

// Composites colour through the mask, shifted by (dx, dy).
void BlendMask(Image& img, const Mask& mask, const Rgba& colour, int dx = 0, int dy = 0);

}  // namespace genassets
