/*
 * Loads a scalable font through FreeType and rasterises its glyphs on demand into one atlas
 * texture. Glyph looks in the m_glyphs cache first; on a miss it renders the glyph, has Place find
 * room, growing the atlas if needed, and writes the coverage into the alpha channel. The changed
 * rows gather in m_dirtyMinY to m_dirtyMaxY until FlushAtlas applies them, so it has to run after
 * the glyphs are requested and before the atlas is drawn.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

namespace {

constexpr int kStartAtlasSize = 512;
constexpr int kMaxAtlasSize = 4096;
constexpr int kPadding = 1;

// Started once, on first use. A failed start leaves null for good, which Open reports as an error.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0)
            lib = nullptr;
        return lib;
    }();
    return library;
}

int g_atlasGrowths = 0;

// The size fills the high 32 bits and the codepoint the low 32, so each pair has its own key: 65
// at size 16 is (16 << 32) | 65.
uint64_t GlyphKey(uint32_t codepoint, int pixelSize) {
    return (uint64_t(pixelSize) << 32) | codepoint;
}

}  // namespace

std::shared_ptr<Font> Font::Open(const std::filesystem::path& file, std::string* error) {
    FT_Library lib = Library();
    if (!lib) {
        if (error)
            *error = "FreeType could not start";
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(lib, file.c_str(), 0, &face) != 0 || !face) {
        if (error)
            *error = "not a readable font file: " + file.string();
        return nullptr;
    }
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        if (error)
            *error = "not a scalable font: " + file.string();
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->m_face = face;
    font->m_family = face->family_name ? face->family_name : file.stem().string();
    // White with zero alpha: glyphs write only alpha, so blending at their edges picks up no dark
    // fringe.
    font->m_atlas = std::make_shared<Texture2D>(kStartAtlasSize, kStartAtlasSize, Color32{255, 255, 255, 0});
    font->m_atlas->SetName("FontAtlas " + file.stem().string());
    font->m_atlas->SetWrap(WrapMode::Clamp);
    return font;
}

Font::~Font() {
    if (m_face)
        FT_Done_Face(m_face);
}

bool Font::HasGlyph(uint32_t codepoint) const {
    return FT_Get_Char_Index(m_face, codepoint) != 0;
}

FontMetrics Font::Metrics(float size) const {
    float perUnit = size / float(m_face->units_per_EM);
    FontMetrics m;
    m.ascender = float(m_face->ascender) * perUnit;
    // FreeType gives the descender as negative below the baseline; here it becomes a positive
    // distance. With 1000 units per em, ascender 800, descender -200 and height 900, size 20 gives
    // 16, 4 and a line height raised from 18 to 20.
    m.descender = -float(m_face->descender) * perUnit;
    m.lineHeight = std::max(float(m_face->height) * perUnit, m.ascender + m.descender);
    return m;
}

float Font::Kerning(uint32_t left, uint32_t right, int pixelSize) {
    if (!FT_HAS_KERNING(m_face))
        return 0.0f;
    FT_UInt a = FT_Get_Char_Index(m_face, left);
    FT_UInt b = FT_Get_Char_Index(m_face, right);
    if (a == 0 || b == 0)
        return 0.0f;
    // The pixel size is state of the shared face, so Kerning and Glyph both set it before they use
    // the face.
    FT_Set_Pixel_Sizes(m_face, 0, FT_UInt(std::clamp(pixelSize, 1, kMaxPixelSize)));
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(m_face, a, b, FT_KERNING_DEFAULT, &delta) != 0)
        return 0.0f;
    // FreeType counts in 64ths of a pixel here: -96 is -1.5 pixels.
    return float(delta.x) / 64.0f;
}

const FontGlyph& Font::Glyph(uint32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    uint64_t key = GlyphKey(codepoint, pixelSize);
    auto found = m_glyphs.find(key);
    if (found != m_glyphs.end())
        return found->second;

    FontGlyph glyph;
    FT_Set_Pixel_Sizes(m_face, 0, FT_UInt(pixelSize));
    // Index 0 is the font's missing-glyph shape, so a codepoint the font lacks still loads
    // something.
    FT_UInt index = FT_Get_Char_Index(m_face, codepoint);
    if (FT_Load_Glyph(m_face, index, FT_LOAD_RENDER) == 0) {
        FT_GlyphSlot slot = m_face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph.advance = float(slot->advance.x) / 64.0f;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = int(bitmap.width);
        glyph.height = int(bitmap.rows);
        if (glyph.width > 0 && glyph.height > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY &&
            Place(glyph.width, glyph.height, glyph.atlasX, glyph.atlasY)) {
            // Bitmap rows run top-down; the atlas keeps rows bottom-up.
            std::vector<uint8_t>& pixels = m_atlas->Pixels();
            int atlasWidth = m_atlas->Width();
            for (int row = 0; row < glyph.height; ++row) {
                const uint8_t* src = bitmap.buffer + row * bitmap.pitch;
                // Flips the rows: for a glyph 10 high at atlasY 5, bitmap row 0 goes to y 14 and
                // row 9 to y 5.
                int y = glyph.atlasY + glyph.height - 1 - row;
                for (int x = 0; x < glyph.width; ++x) {
                    pixels[(size_t(y) * atlasWidth + glyph.atlasX + x) * 4 + 3] = src[x];
                }
            }
            m_dirtyMinY = m_dirtyMaxY < m_dirtyMinY ? glyph.atlasY : std::min(m_dirtyMinY, glyph.atlasY);
            m_dirtyMaxY = std::max(m_dirtyMaxY, glyph.atlasY + glyph.height - 1);
        } else {
            // Nothing to draw, as with a space, or no room left; the advance is kept so the text
            // still spaces correctly.
            glyph.width = glyph.height = 0;
        }
    }
    // Failures are cached too, so they are not tried again on each request.
    return m_glyphs.emplace(key, glyph).first->second;
}

// Fills the atlas in shelves, left to right and then upward, each as high as its tallest glyph. In
// a 512 atlas at x 500, a glyph 20 wide needs 521 and so starts a new shelf. When no shelf fits,
// the atlas grows and the loop tries again, up to the size limit.
bool Font::Place(int width, int height, int& x, int& y) {
    while (true) {
        int size = m_atlas->Width();
        if (m_shelfX + width + kPadding > size) {
            m_shelfY += m_shelfHeight + kPadding;
            m_shelfX = kPadding;
            m_shelfHeight = 0;
        }
        if (m_shelfY + height + kPadding <= size && width + 2 * kPadding <= size) {
            x = m_shelfX;
            y = m_shelfY;
            m_shelfX += width + kPadding;
            m_shelfHeight = std::max(m_shelfHeight, height);
            return true;
        }
        if (size >= kMaxAtlasSize)
            return false;
        Grow();
    }
}

void Font::Grow() {
    // Doubling keeps every placed glyph at its pixel position; texture coordinates are computed from
    // the atlas size when drawing, so nothing else has to change.
    ++g_atlasGrowths;
    int oldSize = m_atlas->Width();
    std::vector<uint8_t> old = m_atlas->Pixels();
    int newSize = oldSize * 2;
    m_atlas->Resize(newSize, newSize);
    std::vector<uint8_t>& pixels = m_atlas->Pixels();
    for (size_t i = 0; i < pixels.size(); i += 4)
        pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
    // The row length has changed, so pixels are copied by coordinates and not as one block.
    for (int y = 0; y < oldSize; ++y) {
        for (int x = 0; x < oldSize; ++x) {
            pixels[(size_t(y) * newSize + x) * 4 + 3] = old[(size_t(y) * oldSize + x) * 4 + 3];
        }
    }
    // The whole texture has a new size, so all its rows must be applied again.
    m_dirtyMinY = 0;
    m_dirtyMaxY = newSize - 1;
}

int Font::AtlasGrowths() {
    return g_atlasGrowths;
}

void Font::FlushAtlas() {
    if (m_dirtyMaxY < m_dirtyMinY)
        return;
    m_atlas->ApplyRegion(0, m_dirtyMinY, m_atlas->Width(), m_dirtyMaxY - m_dirtyMinY + 1);
    // A maximum below the minimum marks the range as empty.
    m_dirtyMinY = 0;
    m_dirtyMaxY = -1;
}

}  // namespace engine::ui
