#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

struct FT_FaceRec_;

namespace engine {
class Texture2D;
}

namespace engine::ui {

// One rasterized glyph at one pixel size; its coverage sits in the font's atlas.
struct FontGlyph {
    float advance = 0.0f;  // pixels
    int left = 0;          // bearing from the pen to the bitmap's left edge, pixels
    int top = 0;           // bearing from the baseline up to the bitmap's top edge, pixels
    int width = 0;
    int height = 0;
    int atlasX = 0;  // bottom-left of the bitmap in the atlas, pixels
    int atlasY = 0;
};

// Vertical metrics at a size (in the same units as the size), from the font's design units.
struct FontMetrics {
    float ascender = 0.0f;   // above the baseline
    float descender = 0.0f;  // below the baseline, positive
    float lineHeight = 0.0f;
};

// A TrueType face through FreeType, with a glyph atlas that grows as glyphs are asked for. The atlas
// is white with coverage in alpha, so text draws with the ordinary textured-quad shader.
class Font {
  public:
    // None, with the reason in error, when the file cannot be opened as a font.
    static std::shared_ptr<Font> Open(const std::filesystem::path& file, std::string* error = nullptr);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& FamilyName() const { return m_family; }
    bool HasGlyph(uint32_t codepoint) const;
    // Rasterizes on first use. A codepoint the face lacks gives its missing-glyph box.
    const FontGlyph& Glyph(uint32_t codepoint, int pixelSize);
    FontMetrics Metrics(float size) const;
    // The pair adjustment between two characters at a pixel size, in pixels (0 for faces without a
    // kerning table).
    float Kerning(uint32_t left, uint32_t right, int pixelSize);

    const std::shared_ptr<Texture2D>& Atlas() const { return m_atlas; }
    // Sends the atlas rows changed since the last call to the GPU.
    void FlushAtlas();
    // How many times any atlas has grown (a growth changes its glyphs' texture coordinates).
    static int AtlasGrowths();

  private:
    Font() = default;
    bool Place(int width, int height, int& x, int& y);
    void Grow();

    FT_FaceRec_* m_face = nullptr;
    std::string m_family;
    std::unordered_map<uint64_t, FontGlyph> m_glyphs;
    std::shared_ptr<Texture2D> m_atlas;
    // Shelf packing: glyphs fill rows left to right, a new shelf starts above the tallest one.
    int m_shelfX = 1;
    int m_shelfY = 1;
    int m_shelfHeight = 0;
    int m_dirtyMinY = 0;
    int m_dirtyMaxY = -1;
};

}  // namespace engine::ui
