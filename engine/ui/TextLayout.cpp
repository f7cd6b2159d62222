/*
 * Turns a string into positioned rectangles in two stages. ParseText scans the bytes once and
 * stamps each element with the text size in effect at that point. LayoutText then runs BreakLines,
 * MeasureLines, AlignBlock and PlaceGlyphs in that order, each building on the results before it:
 * baselines are measured from the block's top, and only the last step moves them into the box.
 * Coordinates are layout units with y pointing up; glyph metrics come from the font in pixels and
 * are divided by pixelScale.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/RichSpriteSheet.h"

namespace engine::ui {

namespace {

// The next code point of UTF-8 text; malformed bytes give U+FFFD and are skipped one at a time.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    // Precondition: i is below s.size(), since the byte is read before any check.
    uint8_t b0 = uint8_t(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // The lead byte's high bits give the number of bytes that follow: 110 means 1, 1110 means 2,
    // 11110 means 3. A stray continuation byte matches none of these and gives -1.
    int extra = (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : -1;
    // The negative case is tested first because extra is then added to an unsigned index. The
    // second test catches a sequence cut short by the end of the text.
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the lead byte: 5, 4 or 3 of them. For E2 82 AC it leaves
    // 2, and the loop makes 2, then 130, then 8364, which is U+20AC.
    uint32_t cp = b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        uint8_t b = uint8_t(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so a good character after it survives: C3 41 gives
            // U+FFFD and then 'A'.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += size_t(extra) + 1;
    return cp;
}

// Succeeds only when the whole string is one finite number, so "12px", "inf" and "nan" fail. out
// may be written even on failure.
bool ParseNumber(std::string_view s, float& out) {
    if (s.empty())
        return false;
    // strtof needs a terminating zero, which a string_view does not promise.
    std::string copy(s);
    char* end = nullptr;
    out = std::strtof(copy.c_str(), &end);
    return end == copy.c_str() + copy.size() && std::isfinite(out);
}

struct TagReader {
    float base;
    // Sizes of the open size tags, innermost last, already resolved to layout units; empty means
    // base applies.
    std::vector<float> sizes;
    // The caller's element list. Tags and plain characters append to the same vector, which keeps
    // them in text order.
    std::vector<TextElement>& out;

    float Current() const { return sizes.empty() ? base : sizes.back(); }

    // Reads a tag's body (between < and >); false when it is no tag of ours.
    bool Apply(std::string_view tag) {
        if (tag == "/size") {
            // A closing tag with nothing open is still consumed, so it does not show up as text.
            if (!sizes.empty())
                sizes.pop_back();
            return true;
        }
        if (tag == "br") {
            out.push_back({TextElement::Kind::LineBreak, 0, -1, Current()});
            return true;
        }
        if (tag.rfind("size=", 0) == 0)
            return ApplySize(tag.substr(5));
        if (tag.rfind("sprite=", 0) == 0) {
            std::string_view digits = tag.substr(7);
            int index = -1;
            // from_chars must use up all the digits, so "3x", an empty value and a number too
            // large for int are refused. The index is not compared with the sheet here.
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            if (ec != std::errc() || end != digits.data() + digits.size() || index < 0)
                return false;
            out.push_back({TextElement::Kind::Sprite, 0, index, Current()});
            return true;
        }
        return false;
    }

    // Resolves the value to an absolute size and pushes it. On false nothing is pushed, and
    // ParseText then treats the tag as text.
    bool ApplySize(std::string_view value) {
        float number = 0.0f;
        // A percentage refers to the base size, not the enclosing tag: with base 40, "50%" inside
        // a size of 60 gives 20.
        if (!value.empty() && value.back() == '%') {
            if (!ParseNumber(value.substr(0, value.size() - 1), number) || number < 0.0f ||
                base * number / 100.0f > kMaxTextSize)
                return false;
            sizes.push_back(base * number / 100.0f);
            return true;
        }
        // The sign stays in the parsed number, so one addition serves both directions: "-6" at a
        // current size of 36 gives 30.
        bool relative = !value.empty() && (value.front() == '+' || value.front() == '-');
        if (!ParseNumber(value, number))
            return false;
        float size = relative ? Current() + number : number;
        if (size < 0.0f || size > kMaxTextSize)
            return false;
        sizes.push_back(size);
        return true;
    }
};

}  // namespace

std::vector<TextElement> ParseText(std::string_view text, float baseSize, bool rich) {
    // A NaN would pass through clamp unchanged, so non-finite sizes are replaced by 0 first.
    baseSize = std::isfinite(baseSize) ? std::clamp(baseSize, 0.0f, kMaxTextSize) : 0.0f;
    std::vector<TextElement> out;
    TagReader tags{baseSize, {}, out};
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\n') {
            out.push_back({TextElement::Kind::LineBreak, 0, -1, tags.Current()});
            ++i;
            continue;
        }
        // Dropping the carriage return makes "\r\n" a single break.
        if (c == '\r') {
            ++i;
            continue;
        }
        if (rich && c == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out.push_back({TextElement::Kind::LineBreak, 0, -1, tags.Current()});
            i += 2;
            continue;
        }
        if (rich && c == '<') {
            // When the tag is refused, only the '<' becomes a glyph and scanning resumes right
            // after it. In "a < b <br>" the first '<' finds the body " b <br", which is refused,
            // yet the real <br> is still recognised later.
            size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos && tags.Apply(text.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        uint32_t cp = NextCodepoint(text, i);
        out.push_back({TextElement::Kind::Glyph, cp, -1, tags.Current()});
    }
    return out;
}

namespace {

struct Item {
    // Index into LayoutInput::elements, which therefore must not change during layout.
    size_t element;
    // Pen position from the line's left edge; alignment is added only in PlaceGlyphs.
    float x;
    float advance;
    bool space;
};

struct Line {
    std::vector<Item> items;
    float breakSize;  // the size in effect, for the height of an empty line
};

// Clamped before rounding, so the result is within 1 to kMaxPixelSize even for size 0. Size 36 at
// scale 1.5 gives 54. Measuring and placing both go through here, so advances and rectangles
// belong to the same raster size.
int PixelSizeFor(float size, float pixelScale) {
    return int(std::lround(std::clamp(size * pixelScale, 1.0f, float(kMaxPixelSize))));
}

// What every step of the layout needs: the elements, the font and sprites, and the scale to pixels.
struct LayoutInput {
    const std::vector<TextElement>& elements;
    Font& font;
    const RichSpriteSheet* sprites;
    float pixelScale;

    // A sprite gets a gap on both sides: size 40 with aspect 1.5 takes 40 * (1.5 + 0.1) = 64.
    // Without a sheet it counts as square, as in PlaceGlyphs.
    float AdvanceOf(const TextElement& e) const {
        if (e.kind == TextElement::Kind::Sprite) {
            float aspect = sprites ? sprites->Aspect(e.sprite) : 1.0f;
            return e.size * (aspect + 2.0f * kSpriteGap);
        }
        return font.Glyph(e.codepoint, PixelSizeFor(e.size, pixelScale)).advance / pixelScale;
    }
};

// Moves the words after the last space of a full line onto a new line (or breaks before the next
// element when the line has no space to break at); returns the new line, x adjusted to it.
Line WrapLine(Line& line, float& x, float nextSize) {
    int cut = -1;
    // Looks backwards for the first space of the last run of spaces. Stopping above 0 means spaces
    // that open the line are no break point, which would leave an empty line behind.
    for (int k = int(line.items.size()) - 1; k > 0; --k) {
        if (line.items[k].space && !line.items[k - 1].space) {
            cut = k;
            break;
        }
    }
    Line next{{}, nextSize};
    if (cut < 0) {
        x = 0.0f;
        return next;
    }
    size_t firstWord = size_t(cut);
    // The run of spaces at the break goes to neither line. With advances of 10 and a box of 55,
    // "ab cde" overflows at e with x = 50: the cut is 2, c and d move from 30 and 40 to 0 and 10,
    // and e follows at 20.
    while (firstWord < line.items.size() && line.items[firstWord].space)
        ++firstWord;
    float shift = firstWord < line.items.size() ? line.items[firstWord].x : 0.0f;
    for (size_t k = firstWord; k < line.items.size(); ++k) {
        Item moved = line.items[k];
        moved.x -= shift;
        next.items.push_back(moved);
    }
    line.items.resize(size_t(cut));
    x -= shift;
    return next;
}

// 1. Break into lines: explicit breaks, and word wrap at the box's width.
std::vector<Line> BreakLines(const LayoutInput& in, const TextStyle& style, float boxWidth) {
    // One line exists from the start, so lines.back() is valid and empty text still has the height
    // of one line.
    std::vector<Line> lines(1, Line{{}, style.fontSize});
    float x = 0.0f;
    for (size_t i = 0; i < in.elements.size(); ++i) {
        const TextElement& e = in.elements[i];
        if (e.kind == TextElement::Kind::LineBreak) {
            lines.push_back(Line{{}, e.size});
            x = 0.0f;
            continue;
        }
        bool space = e.kind == TextElement::Kind::Glyph && (e.codepoint == ' ' || e.codepoint == '\t');
        float advance = in.AdvanceOf(e);
        Line& line = lines.back();
        // Pair kerning between neighbouring characters of one size.
        if (!line.items.empty() && e.kind == TextElement::Kind::Glyph) {
            const TextElement& before = in.elements[line.items.back().element];
            if (before.kind == TextElement::Kind::Glyph && before.size == e.size) {
                x += in.font.Kerning(before.codepoint, e.codepoint, PixelSizeFor(e.size, in.pixelScale)) /
                     in.pixelScale;
            }
        }
        // Spaces may hang over the edge instead of wrapping. Requiring a non-empty line lets an
        // element wider than the box stay on a line of its own, and the small tolerance absorbs
        // rounding in a box sized to its text.
        if (style.wrap && boxWidth > 0.0f && !space && !line.items.empty() &&
            x + advance > boxWidth + 1e-3f) {
            Line next = WrapLine(line, x, e.size);
            lines.push_back(std::move(next));
        }
        // lines.back() is fetched again because the push_back above may have reallocated the
        // vector and invalidated the line reference.
        lines.back().items.push_back(Item{i, x, advance, space});
        x += advance;
    }
    return lines;
}

// 2. Vertical metrics of each line (baselines from the block's top at 0) and the block's size.
struct BlockSize {
    float width = 0.0f;
    float height = 0.0f;
};

BlockSize MeasureLines(const LayoutInput& in, const std::vector<Line>& lines, const TextStyle& style,
                       TextLayoutResult& result) {
    BlockSize block;
    float baseline = 0.0f;
    float previousDescent = 0.0f;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        // The line takes the largest ascent, descent and gap among its elements, so one big
        // character or sprite pushes the whole line apart. Descents are positive distances below
        // the baseline.
        float ascent = 0.0f, descent = 0.0f, gap = 0.0f;
        auto include = [&](float a, float d, float g) {
            ascent = std::max(ascent, a);
            descent = std::max(descent, d);
            gap = std::max(gap, g);
        };
        if (line.items.empty()) {
            FontMetrics m = in.font.Metrics(line.breakSize);
            include(m.ascender, m.descender, m.lineHeight - m.ascender - m.descender);
        }
        float width = 0.0f;
        for (const Item& item : line.items) {
            const TextElement& e = in.elements[item.element];
            FontMetrics m = in.font.Metrics(e.size);
            if (e.kind == TextElement::Kind::Sprite) {
                include(e.size * kSpriteAscent, e.size * kSpriteDescent,
                        m.lineHeight - m.ascender - m.descender);
            } else {
                include(m.ascender, m.descender, m.lineHeight - m.ascender - m.descender);
            }
            // Width ends at the last element that is not a space, so trailing spaces do not shift
            // centred or right-aligned lines.
            if (!item.space)
                width = item.x + item.advance;
        }
        if (li == 0) {
            // The first line's ascent touches the block's top. Line spacing scales only the steps
            // between baselines: with ascent 30, descent 10, gap 5 and spacing 1, two lines sit at
            // -30 and -75 and the height is 85.
            baseline = -ascent;
        } else {
            baseline -= (previousDescent + ascent + gap) * style.lineSpacing;
        }
        previousDescent = descent;
        // One entry is added for each line, in order, because PlaceGlyphs pairs the two vectors by
        // index. It also fills in the left edge, still 0 here.
        result.lines.push_back(TextLine{baseline, 0.0f, width, ascent, descent});
        block.width = std::max(block.width, width);
    }
    block.height = result.lines.empty() ? 0.0f : -(baseline - previousDescent);
    return block;
}

// 3. Alignment of the block in the box, then of each line: the block's top, and each line's left.
struct Alignment {
    float top = 0.0f;
    int column = 0;
    // Borrowed from the caller; it must be set before LineLeft is called.
    const UIRect* box = nullptr;

    float LineLeft(float width) const {
        return column == 0 ? box->min.x : column == 1 ? box->Center().x - width * 0.5f : box->max.x - width;
    }
};

Alignment AlignBlock(const UIRect& box, const TextStyle& style, const BlockSize& block,
                     TextLayoutResult& result) {
    Alignment a;
    a.box = &box;
    // The anchors are numbered row by row, three to a row, so MiddleRight (5) gives column 2 and
    // row 1. Reordering TextAnchor would break this.
    a.column = int(style.alignment) % 3;
    int row = int(style.alignment) / 3;
    a.top = row == 0 ? box.max.y : row == 1 ? box.Center().y + block.height * 0.5f : box.min.y + block.height;
    result.bounds.min = Vec2(a.LineLeft(block.width), a.top - block.height);
    result.bounds.max = Vec2(result.bounds.min.x + block.width, a.top);
    return a;
}

// 4. Place the visible glyphs and sprites.
void PlaceGlyphs(const LayoutInput& in, const std::vector<Line>& lines, const Alignment& align,
                 TextLayoutResult& result) {
    for (size_t li = 0; li < lines.size(); ++li) {
        TextLine& info = result.lines[li];
        info.left = align.LineLeft(info.width);
        // Turns the block-relative baseline into a box coordinate, so this step must run exactly
        // once per result.
        info.baseline += align.top;
        for (const Item& item : lines[li].items) {
            const TextElement& e = in.elements[item.element];
            PlacedGlyph placed;
            placed.kind = e.kind;
            placed.codepoint = e.codepoint;
            placed.sprite = e.sprite;
            placed.size = e.size;
            placed.line = int(li);
            float penX = info.left + item.x;
            if (e.kind == TextElement::Kind::Sprite) {
                float height = e.size;
                float width = height * (in.sprites ? in.sprites->Aspect(e.sprite) : 1.0f);
                // The rectangle starts one gap right of the pen and reaches below the baseline:
                // size 40 at pen 100 and baseline 0 starts at (102, -6) and ends at y = 34.
                placed.rect.min = Vec2(penX + e.size * kSpriteGap, info.baseline - e.size * kSpriteDescent);
                placed.rect.max = placed.rect.min + Vec2(width, height);
            } else {
                placed.pixelSize = PixelSizeFor(e.size, in.pixelScale);
                const FontGlyph& g = in.font.Glyph(e.codepoint, placed.pixelSize);
                // Characters without a bitmap, such as spaces, are left out; their advance is
                // already part of the following items' x.
                if (g.width == 0 || g.height == 0)
                    continue;
                float left = penX + float(g.left) / in.pixelScale;
                // The glyph's top is a distance up from the baseline, so the bitmap hangs down
                // from it by its height.
                float glyphTop = info.baseline + float(g.top) / in.pixelScale;
                placed.rect.min = Vec2(left, glyphTop - float(g.height) / in.pixelScale);
                placed.rect.max = Vec2(left + float(g.width) / in.pixelScale, glyphTop);
            }
            result.glyphs.push_back(placed);
        }
    }
}

}  // namespace

TextLayoutResult LayoutText(const std::vector<TextElement>& elements, Font& font,
                            const RichSpriteSheet* sprites, const UIRect& box, const TextStyle& style,
                            float pixelScale) {
    // The scale is used as a divisor throughout, so zero, negative and NaN values fall back to 1.
    const LayoutInput in{elements, font, sprites, pixelScale > 0.0f ? pixelScale : 1.0f};
    TextLayoutResult result;
    const std::vector<Line> lines = BreakLines(in, style, box.Width());
    const BlockSize block = MeasureLines(in, lines, style, result);
    const Alignment align = AlignBlock(box, style, block, result);
    PlaceGlyphs(in, lines, align, result);
    return result;
}

}  // namespace engine::ui
