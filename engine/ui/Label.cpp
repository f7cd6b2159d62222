/*
 * Lays out a label's text and turns the placed glyphs into quads. Layout caches its result behind
 * a key of its inputs, and both PreferredSize and PopulateMesh go through it, so either may be
 * called first. Letters draw from the font's atlas and inline sprites from the shared sheet.
 */
#include "engine/ui/Label.h"

#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichSpriteSheet.h"

namespace engine::ui {

std::shared_ptr<Font> Label::GetFont() const {
    return Fonts::Get(m_fontName);
}

const TextLayoutResult& Label::Layout() {
    std::shared_ptr<Font> font = GetFont();
    RectTransform* rt = GetRectTransform();
    UIRect rect = rt ? rt->Rect() : UIRect{};
    Canvas* canvas = GetCanvas() ? GetCanvas() : Canvas::FindFor(this);
    // Colour is left out of the key because it is applied only in PopulateMesh, so a tint change
    // costs no new layout.
    LayoutKey key{m_text,     font.get(),    m_fontSize, m_alignment, m_wrap,
                  m_richText, m_lineSpacing, rect.min,   rect.max,    canvas ? canvas->ScaleFactor() : 1.0f};
    if (m_hasLayout && key == m_key)
        return m_layout;
    // Stored before the font check, so a missing font also caches its empty layout until the key
    // changes.
    m_key = key;
    m_hasLayout = true;
    m_layout = TextLayoutResult{};
    if (!font)
        return m_layout;
    TextStyle style{m_fontSize, m_alignment, m_wrap, m_lineSpacing};
    auto sheet = m_richText ? RichSpriteSheet::Default() : nullptr;
    m_layout = LayoutText(ParseText(m_text, m_fontSize, m_richText), *font, sheet.get(), rect, style,
                          key.pixelScale);
    return m_layout;
}

Vec2 Label::PreferredSize() {
    return Layout().bounds.Size();
}

void Label::PopulateMesh(UIMesh& mesh) {
    const TextLayoutResult& layout = Layout();
    std::shared_ptr<Font> font = GetFont();
    if (!font || layout.glyphs.empty())
        return;
    Vec4 color = DrawColor();
    // Sprites keep their own colours; only the label's alpha reaches them.
    Vec4 spriteColor(1.0f, 1.0f, 1.0f, color.a);
    const auto& atlas = font->Atlas();
    std::shared_ptr<RichSpriteSheet> sheet;
    Vec2 atlasSize{float(atlas->Width()), float(atlas->Height())};
    for (const PlacedGlyph& g : layout.glyphs) {
        if (g.kind == TextElement::Kind::Sprite) {
            // Fetched at the first sprite only, then reused for the rest of the loop.
            if (!sheet)
                sheet = RichSpriteSheet::Default();
            // Positions are already fixed, so a skipped sprite leaves its gap.
            if (!sheet->Has(g.sprite))
                continue;
            mesh.AddQuad(sheet->Texture(), g.rect.min, g.rect.max, sheet->UvMin(g.sprite),
                         sheet->UvMax(g.sprite), spriteColor);
            continue;
        }
        const FontGlyph& glyph = font->Glyph(g.codepoint, g.pixelSize);
        // Atlas pixels become fractions: x 64 in a 256 wide atlas gives 0.25.
        Vec2 uvMin = Vec2(float(glyph.atlasX), float(glyph.atlasY)) / atlasSize;
        Vec2 uvMax = Vec2(float(glyph.atlasX + glyph.width), float(glyph.atlasY + glyph.height)) / atlasSize;
        mesh.AddQuad(atlas, g.rect.min, g.rect.max, uvMin, uvMax, color);
    }
}

}  // namespace engine::ui
