// Rich text: the tags, line breaks, size changes and sprites, laid out with the game's real font.

#include <algorithm>

#include "engine/ui/Font.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/RichSpriteSheet.h"
#include "engine/ui/TextLayout.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using namespace engine;
using namespace engine::ui;
using Kind = TextElement::Kind;

// Each test starts with the game font and a sprite sheet generated at 32, both held by the fixture
// so the raw pointers and references handed to the layout stay valid. Lay dereferences the font,
// so the assertion in SetUp matters: a fatal failure there keeps the test body from running.
class RichTextTest : public uitest::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        font = Fonts::Get(Fonts::kGame);
        ASSERT_TRUE(font) << "the game font (fonts-comfortaa) must be installed";
        sheet = RichSpriteSheet::Generate(32);
    }

    // The box is centred on the origin with y pointing up. The default spans x -200 to 200 and y
    // -150 to 150, which is where the 150 and 200 in the position checks come from.
    static UIRect Box(float w = 400, float h = 300) {
        return UIRect{Vec2(-w / 2, -h / 2), Vec2(w / 2, h / 2)};
    }

    // The size is passed twice: to the parser as the base that percentage and +n tags work from,
    // and to the layout in the style. The two must agree.
    TextLayoutResult Lay(const std::string& text, float size = 36.0f, UIRect box = Box(),
                         TextAnchor anchor = TextAnchor::UpperLeft, bool wrap = true) {
        TextStyle style{size, anchor, wrap, 1.0f};
        return LayoutText(ParseText(text, size, true), *font, sheet.get(), box, style, 1.0f);
    }

    std::shared_ptr<Font> font;
    std::shared_ptr<RichSpriteSheet> sheet;
};

// Flattens the elements to one character each so a table can compare them as strings. Codepoints
// are cut to a char, so this suits ASCII text only, and sprite indices above 9 would not come out
// as digits. A sprite and a typed digit look alike: "7<sprite=0>" gives "70".
std::string Kinds(const std::vector<TextElement>& elements) {
    std::string out;
    for (const auto& e : elements) {
        out += e.kind == Kind::LineBreak ? '|'
               : e.kind == Kind::Sprite  ? char('0' + e.sprite)
                                         : char(e.codepoint);
    }
    return out;
}

TEST_F(RichTextTest, ParsesTheGamesTagsAndLeavesOthersAsText) {
    struct Case {
        const char* text;
        bool rich;
        const char* elements;  // characters, '|' for a break, a digit for a sprite
    };
    // A tag with an unusable value is kept character by character, as with a size of nan, 1e30 or
    // 5000%, a negative sprite or an unclosed bracket. In "<<size=20>>" only the inner tag is
    // consumed, which leaves "<>". With rich off, tags and a typed backslash-n stay text, but a
    // real line break still counts, and "\r\n" makes one break, not two.
    const Case cases[] = {
        {"<size=20>Level\n</size>12", true, "Level|12"},
        {"Best Offer\n<size=150%><sprite=1></size>", true, "Best Offer|1"},
        {"7<sprite=0>", true, "70"},
        {"a\\nb<br>c", true, "a|b|c"},
        {"<b>x</b> <size=abc>", true, "<b>x</b> <size=abc>"},
        {"<sprite=-1><size=20", true, "<sprite=-1><size=20"},
        {"<size=20>Plain\\n</size>", false, "<size=20>Plain\\n</size>"},
        {"a\r\nb", false, "a|b"},
        {"<size=1e30>x<size=nan>y<size=5000%>", true, "<size=1e30>x<size=nan>y<size=5000%>"},
        {"<sprite=99999999999>", true, "<sprite=99999999999>"},
        {"<<size=20>>", true, "<>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Kinds(ParseText(c.text, 36.0f, c.rich)), c.elements) << c.text;
}

TEST_F(RichTextTest, SizeTagsSetAbsoluteRelativeAndNestedSizes) {
    // Gives one size per element at a base of 40. Valid tags add no element, so the list holds
    // only the sizes of the characters.
    auto sizes = [](const std::string& text) {
        std::vector<float> out;
        for (const auto& e : ParseText(text, 40.0f, true))
            out.push_back(e.size);
        return out;
    };
    EXPECT_EQ(sizes("a<size=20>b</size>c"), (std::vector<float>{40, 20, 40}));
    // 150% of 40 is 60, and +4 adds to the enclosing 60, not to the base, giving 64. Each closing
    // tag goes back one level: first to 60, then to 40.
    EXPECT_EQ(sizes("<size=150%>a<size=+4>b</size>c</size>d"), (std::vector<float>{60, 64, 60, 40}));
    EXPECT_EQ(sizes("</size></size>a"), (std::vector<float>{40}));  // stray closing tags change nothing
}

TEST_F(RichTextTest, LineBreakAndSizeChangeMoveGlyphsAsExpected) {
    // The HUD caption: a small word line over a large number.
    TextLayoutResult r = Lay("<size=20>Level\n</size>12", 36.0f);
    ASSERT_EQ(r.lines.size(), 2u);
    // The break yields no glyph, so five letters and two digits make 7, and index 5 is the "1".
    ASSERT_EQ(r.glyphs.size(), 7u);
    const PlacedGlyph& L = r.glyphs[0];
    const PlacedGlyph& one = r.glyphs[5];
    EXPECT_EQ(L.line, 0);
    EXPECT_EQ(one.line, 1);
    EXPECT_FLOAT_EQ(L.size, 20.0f);
    EXPECT_FLOAT_EQ(one.size, 36.0f);
    // The number starts a new line at the left edge, below the word, and is drawn larger.
    EXPECT_NEAR(one.rect.min.x, L.rect.min.x, 36.0f * 0.15f);
    // With y up, the top of the digit must lie below the bottom of the letter, so the two lines
    // cannot overlap.
    EXPECT_LT(one.rect.max.y, L.rect.min.y);
    // The sizes differ by 36 / 20 = 1.8. The bound of 1.4 leaves room for the different shapes of
    // "L" and "1".
    EXPECT_GT(one.rect.Height(), L.rect.Height() * 1.4f);
    // Baselines sit one line apart: the small line's descent plus the large line's ascent (and gap).
    FontMetrics small = font->Metrics(20.0f), large = font->Metrics(36.0f);
    // The upper line has the larger y, so the drop is positive.
    float drop = r.lines[0].baseline - r.lines[1].baseline;
    // The descender is a positive distance below the baseline, which is why it is added. The lower
    // bound packs the lines with no gap; the upper bound swaps the ascender for the full line
    // height and so admits one.
    EXPECT_GE(drop, small.descender + large.ascender - 0.01f);
    EXPECT_LE(drop, small.descender + large.lineHeight + 0.01f);
    // The text block starts at the top of the box.
    EXPECT_NEAR(r.lines[0].baseline, 150.0f - small.ascender, 1e-3f);
}

TEST_F(RichTextTest, SameTextOnTwoLinesRepeatsItsGlyphsOneLineLower) {
    TextLayoutResult r = Lay("AB\nAB");
    ASSERT_EQ(r.glyphs.size(), 4u);
    float lineStep = r.lines[0].baseline - r.lines[1].baseline;
    EXPECT_NEAR(lineStep, font->Metrics(36.0f).lineHeight, 0.5f);
    // Glyphs 0 and 1 are the first "AB" and 2 and 3 the second, so i + 2 is the same letter one
    // line down.
    for (int i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(r.glyphs[i + 2].rect.min.x, r.glyphs[i].rect.min.x);
        EXPECT_NEAR(r.glyphs[i].rect.min.y - r.glyphs[i + 2].rect.min.y, lineStep, 1e-3f);
    }
}

TEST_F(RichTextTest, SpritesTakeTheirPlaceInTheLine) {
    TextLayoutResult r = Lay("12<sprite=0>3", 40.0f);
    // Sprites share the glyph list with the characters, so three digits and a coin make four
    // entries in reading order.
    ASSERT_EQ(r.glyphs.size(), 4u);
    const PlacedGlyph& two = r.glyphs[1];
    const PlacedGlyph& coin = r.glyphs[2];
    const PlacedGlyph& three = r.glyphs[3];
    EXPECT_EQ(coin.kind, Kind::Sprite);
    EXPECT_EQ(coin.sprite, RichSpriteSheet::kCoin);
    // As tall as the text size, square like its cell, after the "2" and before the "3".
    EXPECT_FLOAT_EQ(coin.rect.Height(), 40.0f);
    EXPECT_FLOAT_EQ(coin.rect.Width(), 40.0f);
    // The unit of slack lets the rectangle of the "2" reach slightly past the left edge of the
    // sprite.
    EXPECT_GE(coin.rect.min.x, two.rect.max.x - 1.0f);
    EXPECT_GE(three.rect.min.x, coin.rect.max.x);
    // Standing on the baseline like the digits, reaching a little below it.
    EXPECT_NEAR(coin.rect.min.y, r.lines[0].baseline - 40.0f * kSpriteDescent, 1e-3f);

    // At 150 % the sprite grows with the size.
    TextLayoutResult big = Lay("<size=150%><sprite=1></size>", 40.0f);
    ASSERT_EQ(big.glyphs.size(), 1u);
    EXPECT_FLOAT_EQ(big.glyphs[0].rect.Height(), 60.0f);
}

TEST_F(RichTextTest, WordsWrapAtSpacesAndLongWordsBreak) {
    TextLayoutResult r = Lay("Next Offer", 36.0f, Box(160, 300));
    ASSERT_EQ(r.lines.size(), 2u);
    // The space leaves no glyph: "Next" takes indices 0 to 3, so index 4 is the "O" that opens the
    // second line.
    EXPECT_EQ(r.glyphs[4].codepoint, uint32_t('O'));
    EXPECT_EQ(r.glyphs[4].line, 1);
    EXPECT_NEAR(r.glyphs[4].rect.min.x, r.glyphs[0].rect.min.x, 4.0f);
    // The limit is tighter than the 160 box because each line should hold a single word.
    for (const TextLine& line : r.lines)
        EXPECT_LE(line.width, 120.0f);

    // With no space to wrap at, the word has to be split between letters, and every piece must
    // still fit the 100 units.
    TextLayoutResult longWord = Lay("WWWWWWWW", 36.0f, Box(100, 300));
    EXPECT_GT(longWord.lines.size(), 2u);
    for (const TextLine& line : longWord.lines)
        EXPECT_LE(line.width, 100.0f);

    // The same text and box with wrapping off stays on one line, so the earlier break came from
    // the wrap and not from the text.
    TextLayoutResult noWrap = Lay("Next Offer", 36.0f, Box(160, 300), TextAnchor::UpperLeft, false);
    EXPECT_EQ(noWrap.lines.size(), 1u);
}

TEST_F(RichTextTest, AlignmentPlacesTheBlockInTheBox) {
    const UIRect box = Box(400, 300);
    TextLayoutResult centred = Lay("Level\n12", 36.0f, box, TextAnchor::MiddleCenter);
    EXPECT_NEAR(centred.bounds.Center().x, 0.0f, 1e-3f);
    EXPECT_NEAR(centred.bounds.Center().y, 0.0f, 1e-3f);
    // Each line is centred on its own.
    for (const TextLine& line : centred.lines)
        EXPECT_NEAR(line.left + line.width / 2, 0.0f, 1e-3f);

    TextLayoutResult lowerRight = Lay("12", 36.0f, box, TextAnchor::LowerRight);
    // The lower-right corner of the box is (200, -150), and the text bounds must touch both of
    // those edges.
    EXPECT_NEAR(lowerRight.bounds.max.x, 200.0f, 1e-3f);
    EXPECT_NEAR(lowerRight.bounds.min.y, -150.0f, 1e-3f);
}

TEST_F(RichTextTest, MissingFontIsRefusedOnceWithAReason) {
    // The capture has to exist before the first lookup, or the one error would be logged unseen.
    LogCapture log;
    EXPECT_EQ(Fonts::Get("NoSuchFace-Bold"), nullptr);
    // The repeated lookup fails again but must not log again, so code that asks for a font every
    // frame cannot flood the log.
    EXPECT_EQ(Fonts::Get("NoSuchFace-Bold"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("NoSuchFace-Bold"));
    // A name is a file name, never a path.
    EXPECT_FALSE(Fonts::Locate("../dejavu/DejaVuSans"));
    EXPECT_TRUE(Fonts::Locate(Fonts::kPlain));
}

TEST_F(RichTextTest, MalformedUtf8BecomesReplacementCharacters) {
    // The six bytes are "a", the pair C3 A9 for U+00E9, FF, which is never valid in UTF-8, and E2
    // 82, a three-byte sequence cut short. Five elements means each of the last three bytes
    // becomes an element of its own, so the parser resumes one byte after a bad one.
    auto elements = ParseText(std::string("a\xC3\xA9\xFF\xE2\x82", 6), 36.0f, false);
    ASSERT_EQ(elements.size(), 5u);
    EXPECT_EQ(elements[1].codepoint, 0xE9u);
    EXPECT_EQ(elements[2].codepoint, 0xFFFDu);
    EXPECT_EQ(elements[3].codepoint, 0xFFFDu);
}

TEST_F(RichTextTest, KerningPullsPairsTogetherInFacesThatHaveIt) {
    auto plain = Fonts::Get(Fonts::kPlain);
    ASSERT_TRUE(plain) << "the plain font (fonts-dejavu-core) must be installed";
    TextStyle style{48.0f, TextAnchor::UpperLeft, false, 1.0f};
    // No sprite sheet is passed, as the text has no sprites, and wrapping is off so that both
    // letters stay on one line.
    auto layout = [&](const char* text) {
        return LayoutText(ParseText(text, 48.0f, false), *plain, nullptr, Box(), style, 1.0f);
    };
    // "AV" sits tighter than the advance of "A" alone.
    float kern = plain->Kerning('A', 'V', 48);
    EXPECT_LT(kern, 0.0f);
    TextLayoutResult kerned = layout("AV");
    float gap = kerned.glyphs[1].rect.min.x - kerned.glyphs[0].rect.min.x;
    const FontGlyph& a = plain->Glyph('A', 48);
    const FontGlyph& v = plain->Glyph('V', 48);
    // A glyph's rectangle starts at the pen position plus its left offset. The distance between
    // two rectangles is therefore the pen step, advance plus the negative kerning, corrected by
    // the difference of the two offsets.
    EXPECT_NEAR(gap, a.advance + kern + float(v.left - a.left), 1e-3f);
    // A face without a kerning table adds nothing.
    EXPECT_EQ(font->Kerning('A', 'V', 48), 0.0f);
}

}  // namespace
