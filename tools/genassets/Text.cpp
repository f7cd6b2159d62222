/*
 * Opens a caption font through FreeType and turns short strings into coverage values in a mask.
 * Measuring and drawing work on the same face and, though const, change its pixel size and current
 * glyph, so two threads must not use one Font at the same time. Text is read byte by byte, each
 * byte taken as one character code, so multi-byte UTF-8 characters do not come out as single
 * letters.
 */
#include "tools/genassets/Text.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <fmt/core.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace genassets {

struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face belongs to the library, so it has to go first. The null checks cover a load that
    // stopped part way.
    ~Impl() {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

Font::Font(std::unique_ptr<Impl> impl, std::string path) : m_impl(std::move(impl)), m_path(std::move(path)) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::LoadDefault() {
    const char* candidates[] = {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
                                "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) != 0) {
        fmt::print(stderr, "potwise-genassets: FreeType did not start\n");
        return nullptr;
    }
    for (const char* path : candidates) {
        if (!std::filesystem::exists(path))
            continue;
        if (FT_New_Face(impl->library, path, 0, &impl->face) == 0) {
            // The constructor is private, so std::make_unique cannot reach it.
            return std::unique_ptr<Font>(new Font(std::move(impl), path));
        }
    }
    fmt::print(stderr,
               "potwise-genassets: no caption font found (install fonts-comfortaa or fonts-dejavu-core)\n");
    return nullptr;
}

float Font::Measure(std::string_view text, float pixelSize, float tracking) const {
    FT_Face face = m_impl->face;
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(std::lround(pixelSize)));
    float width = 0.0f;
    for (size_t i = 0; i < text.size(); ++i) {
        if (FT_Load_Char(face, FT_ULong(static_cast<unsigned char>(text[i])), FT_LOAD_DEFAULT) != 0)
            continue;
        // Advances are in 26.6 fixed point, 64 units to a pixel. Three letters of advance 640 with
        // tracking 2 measure 10 + 2 + 10 + 2 + 10 = 34.
        width += float(face->glyph->advance.x) / 64.0f;
        if (i + 1 < text.size())
            width += tracking;
    }
    return width;
}

void Font::Render(Mask& mask, std::string_view text, float pixelSize, float cx, float cy,
                  float tracking) const {
    FT_Face face = m_impl->face;
    // Measure also sets the pixel size that the glyph loads below depend on, so it has to run
    // first.
    float width = Measure(text, pixelSize, tracking);
    // Centre on the height of a capital letter, which is what reads as "middle" on a badge.
    FT_Load_Char(face, 'H', FT_LOAD_DEFAULT);
    float capHeight = float(face->glyph->metrics.height) / 64.0f;
    float penX = cx - width / 2.0f;
    // y grows downwards: with cy 44 and capitals 24 high the baseline is 56, and the capitals fill
    // 32 to 56.
    float baseline = cy + capHeight / 2.0f;
    for (char ch : text) {
        if (FT_Load_Char(face, FT_ULong(static_cast<unsigned char>(ch)), FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot g = face->glyph;
        int ox = int(std::lround(penX)) + g->bitmap_left;
        int oy = int(std::lround(baseline)) - g->bitmap_top;
        for (unsigned row = 0; row < g->bitmap.rows; ++row) {
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                int x = ox + int(col), y = oy + int(row);
                if (x < 0 || y < 0 || x >= mask.Width() || y >= mask.Height())
                    continue;
                float v = g->bitmap.buffer[row * unsigned(g->bitmap.pitch) + col] / 255.0f;
                float& m = mask.Ref(x, y);
                // Taking the larger value keeps overlapping glyph boxes from erasing each other.
                m = std::max(m, v);
            }
        }
        penX += float(g->advance.x) / 64.0f + tracking;
    }
}

}  // namespace genassets
