#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

class Font;
class RichSpriteSheet;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// One thing text places: a character, a sprite of the sheet, or a line break, each at its size.
struct TextElement {
    enum class Kind { Glyph, Sprite, LineBreak };
    Kind kind = Kind::Glyph;
    uint32_t codepoint = 0;
    int sprite = -1;
    float size = 0.0f;
};

// Splits UTF-8 text into elements. Rich text reads the tags <size=N>, <size=N%> (of the base size),
// <size=+N>/<size=-N>, </size>, <sprite=N> and <br>, and the two characters \n as a line break;
// anything else in angle brackets stays text. Plain text keeps every character; a newline always breaks.
std::vector<TextElement> ParseText(std::string_view text, float baseSize, bool rich);

struct TextStyle {
    float fontSize = 36.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
};

// A placed character or sprite, in the label's local coordinates.
struct PlacedGlyph {
    TextElement::Kind kind = TextElement::Kind::Glyph;
    uint32_t codepoint = 0;
    int sprite = -1;
    float size = 0.0f;
    int pixelSize = 0;  // the raster size of a character
    UIRect rect;        // drawn rectangle
    int line = 0;
};

struct TextLine {
    float baseline = 0.0f;
    float left = 0.0f;
    float width = 0.0f;
    float ascent = 0.0f;
    float descent = 0.0f;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;  // visible ones only (no spaces)
    std::vector<TextLine> lines;
    UIRect bounds;  // the text block: every line's width and height
};

// Lays elements out in a box: lines break at line breaks and, with wrapping, at the last space that
// fits (or before the character that overflows when a word is longer than the box). pixelScale is
// screen pixels per layout unit, so characters are rasterized at the size they appear.
TextLayoutResult LayoutText(const std::vector<TextElement>& elements, Font& font,
                            const RichSpriteSheet* sprites, const UIRect& box, const TextStyle& style,
                            float pixelScale);

// Sizes beyond this (layout units) are refused as tags and clamped as base sizes; characters are
// rasterized at most this many pixels high.
constexpr float kMaxTextSize = 1000.0f;
constexpr int kMaxPixelSize = 512;

// Where a sprite sits relative to the baseline, as fractions of the size it is placed at.
constexpr float kSpriteDescent = 0.15f;
constexpr float kSpriteAscent = 0.85f;
constexpr float kSpriteGap = 0.05f;

}  // namespace engine::ui
