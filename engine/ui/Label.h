#pragma once

#include <memory>
#include <string>

#include "engine/ui/Fonts.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {
template <class S>
class FieldList;
}  // namespace engine

namespace engine::ui {

class Font;
class RichSpriteSheet;

// Text in a rectangle, in one font, laid out with alignment and word wrapping. A plain label shows
// its text as it is; RichLabel reads the game's tags.
class Label : public Graphic {
  public:
    // The authored fields, for scene and prefab files.
    static void Fields(FieldList<Label>& f);

    Label() = default;

    const std::string& Text() const { return m_text; }
    void SetText(const std::string& text) { m_text = text; }
    const std::string& FontName() const { return m_fontName; }
    void SetFontName(const std::string& name) { m_fontName = name; }
    float FontSize() const { return m_fontSize; }
    void SetFontSize(float size) { m_fontSize = size; }
    TextAnchor Alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor a) { m_alignment = a; }
    bool Wrap() const { return m_wrap; }
    void SetWrap(bool on) { m_wrap = on; }
    float LineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float s) { m_lineSpacing = s; }
    bool IsRichText() const { return m_richText; }

    // The font by name; none when it is missing (the refusal is logged once).
    std::shared_ptr<Font> GetFont() const;
    // The layout for the current text and rectangle (recomputed only when something changed).
    const TextLayoutResult& Layout();
    // Width and height the text needs.
    Vec2 PreferredSize();

    void PopulateMesh(UIMesh& mesh) override;

  protected:
    bool m_richText = false;

  private:
    struct LayoutKey {
        std::string text;
        const Font* font = nullptr;
        float size = 0.0f;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = false;
        bool rich = false;
        float lineSpacing = 0.0f;
        Vec2 rectMin{0.0f}, rectMax{0.0f};
        float pixelScale = 0.0f;
        bool operator==(const LayoutKey&) const = default;
    };

    std::string m_text;
    std::string m_fontName = Fonts::kGame;
    float m_fontSize = 36.0f;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_wrap = true;
    float m_lineSpacing = 1.0f;
    // Cache of the last layout.
    LayoutKey m_key;
    bool m_hasLayout = false;
    TextLayoutResult m_layout;
};

// A label that reads <size=N>, <size=N%>, </size>, <sprite=N> and line breaks.
class RichLabel : public Label {
  public:
    // The authored fields, for scene and prefab files.
    static void Fields(FieldList<RichLabel>& f);

    RichLabel() { m_richText = true; }
};

}  // namespace engine::ui
