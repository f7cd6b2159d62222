#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

// One RGBA8 texel.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Color32& o) const = default;
    static Color32 FromColor(const Vec4& c);
    // One channel 0..1 as FromColor makes it: clamped, scaled to 0..255, rounded half away from zero.
    static uint8_t Channel(float v);
    Vec4 ToColor() const;
};

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

// Anything a material or a draw can sample: a texture with CPU pixels or a render texture.
class Texture {
  public:
    virtual ~Texture() = default;
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    FilterMode Filter() const { return m_filter; }
    void SetFilter(FilterMode mode);
    WrapMode Wrap() const { return m_wrap; }
    void SetWrap(WrapMode mode);

    // The GL texture, made or refreshed on demand; 0 while there is no GL context.
    virtual unsigned GlHandle() = 0;

  protected:
    void ApplySampling(unsigned handle);
    int m_width = 0;
    int m_height = 0;
    std::string m_name;
    FilterMode m_filter = FilterMode::Bilinear;
    WrapMode m_wrap = WrapMode::Repeat;
    bool m_samplingDirty = true;
};

// An RGBA8 2D texture whose pixels live on the CPU. Rows are kept bottom-up: pixel (x, y) sits at
// texture coordinate ((x + 0.5) / W, (y + 0.5) / H), y = 0 at the bottom, as GL stores it. Changed
// pixels reach the GPU only through Apply or ApplyRegion (the region form sends just those rows).
class Texture2D : public Texture {
  public:
    Texture2D(int width, int height, Color32 fill = {0, 0, 0, 0});
    ~Texture2D() override;
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    // A PNG file (or its bytes) decoded to RGBA8; none, with a logged reason, when it cannot be read.
    static std::shared_ptr<Texture2D> LoadPNG(const std::filesystem::path& path);
    static std::shared_ptr<Texture2D> FromPNGBytes(const std::vector<uint8_t>& bytes,
                                                   const std::string& name);
    // A PNG file whose size is read now and whose pixels are decoded when something first needs them
    // (drawing it, reading or changing a pixel): a picture a scene names but never shows costs only
    // its file read. None, with a logged reason, when the file or its header cannot be read; pixels
    // that turn out undecodable are logged and left transparent.
    static std::shared_ptr<Texture2D> OpenPNG(const std::filesystem::path& path);
    // Whether the pixels are decoded yet.
    bool Decoded() const { return m_encoded.empty(); }
    // Rows top-down (as images and GraphicsDevice::ReadPixels give them) or bottom-up.
    static std::shared_ptr<Texture2D> FromPixels(int width, int height, const std::vector<uint8_t>& rgba,
                                                 bool rowsTopDown);
    // A copy with its own pixels (and its own GPU copy, made lazily).
    std::shared_ptr<Texture2D> Clone() const;

    // A 1 x 1 opaque white texture, the stand-in wherever no texture is set.
    static const std::shared_ptr<Texture2D>& White();

    Color32 GetPixel(int x, int y) const;
    // Coordinates outside the texture are ignored.
    void SetPixel(int x, int y, Color32 c);
    // Bilinear sample at a texture coordinate (clamped), as a colour 0..1.
    Vec4 GetPixelBilinear(float u, float v) const;
    void Fill(Color32 c);
    // Reallocates to a new size, cleared to transparent black.
    void Resize(int width, int height);

    std::vector<uint8_t>& Pixels() { return Decode(); }
    const std::vector<uint8_t>& Pixels() const { return Decode(); }
    // Rows top-down, for PNG files and comparisons with screen read-back.
    std::vector<uint8_t> PixelsTopDown() const;

    // Sends every pixel to the GPU (when a context exists; else the next GlHandle does).
    void Apply();
    // Sends only the rectangle (x, y, w, h) in pixels; clipped to the texture.
    void ApplyRegion(int x, int y, int width, int height);
    // Texels sent to the GPU so far (benchmarks and tests check partial uploads with it).
    int64_t UploadedTexels() const { return m_uploadedTexels; }
    // The part of the whole texture that shows (ShownOutline), worked out again when the texture has
    // been sent to the GPU since: empty when its whole rectangle is drawn.
    const std::vector<Vec2>& ShownOutline() const;

    // Reads a rectangle of the active render target (pixels from the bottom-left) into this texture at
    // (destX, destY), clipping at both ends. Without graphics the pixels stay as they were.
    bool ReadPixels(int x, int y, int width, int height, int destX = 0, int destY = 0);

    unsigned GlHandle() override;

  private:
    // The pixels, decoded from the file's bytes first if they are still waiting.
    std::vector<uint8_t>& Decode() const;
    void Upload(int x, int y, int width, int height);
    unsigned m_handle = 0;
    int m_generation = 0;
    mutable std::vector<uint8_t> m_pixels;
    mutable std::vector<uint8_t> m_encoded;  // PNG bytes not decoded yet
    int64_t m_uploadedTexels = 0;
    mutable std::vector<Vec2> m_outline;
    mutable int64_t m_outlineUploaded = -1;
};

}  // namespace engine
