// UI shapes: panels, buttons, the progress bar, deal badges, the sold stamp and small icons. Panels and
// buttons are drawn so they can be nine-sliced (README gives the borders).

#include <cmath>

#include "tools/genassets/Generators.h"
#include "tools/genassets/Icons.h"
#include "tools/genassets/Noise.h"
#include "tools/genassets/Palette.h"
#include "tools/genassets/Sdf.h"

namespace genassets {

namespace {

using glm::vec2;
namespace pal = palette;

// Returns a colour function for Fill that blends by height and holds the end colours outside
// y0..y1. With 8 and 120, a point at y = 64 gets an even mix. The two heights must differ, since
// their difference is the divisor. Captures are copies because the function outlives this call.
auto Vertical(Rgba top, Rgba bottom, float y0, float y1) {
    return [=](vec2 p) { return Mix(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

// A soft-cornered slab with a darker lip underneath and a gloss on its upper half: the look of every
// button and badge.
void Slab(Image& img, vec2 c, vec2 half, float radius, Rgba face, Rgba lip, float lipDepth) {
    // Builds the slab's distance function moved by an offset, so the shadow, lip, face and gloss
    // share one outline.
    auto shape = [&](vec2 offset) {
        return [=](vec2 p) { return sdf::RoundBox(p, c + offset, half, radius); };
    };
    // Painted from back to front. Shadow and lip use the outline lowered by lipDepth, so the face
    // drawn later leaves just a strip of lip showing at the bottom.
    sdf::Shadow(img, shape(vec2(0, lipDepth)), vec2(0, 3), 6.0f, 0.3f);
    sdf::Fill(img, shape(vec2(0, lipDepth)), lip);
    Rgba light = Mix(face, pal::kWhite, 0.18f);
    sdf::Fill(img, shape(vec2(0)), Vertical(light, face, c.y - half.y, c.y + half.y));
    // The gloss box reaches from the centre line up to 0.84 of the half height. Adding 4 to the
    // face's distance shrinks the face by 4 pixels, so the intersection keeps the gloss that far
    // inside the edge.
    auto gloss = [&](vec2 p) {
        return sdf::Intersect(sdf::RoundBox(p, c + vec2(0, -half.y * 0.42f),
                                            vec2(half.x - radius * 0.35f, half.y * 0.42f), radius * 0.6f),
                              shape(vec2(0))(p) + 4.0f);
    };
    sdf::Fill(img, gloss, WithAlpha(pal::kWhite, 0.2f), 2.0f);
}

Image Panel() {
    Image img(128, 128);
    vec2 c(64, 62), half(58, 56);
    sdf::Shadow(
        img, [&](vec2 p) { return sdf::RoundBox(p, c, half, 30); }, vec2(0, 3), 5.0f, 0.25f);
    sdf::Fill(
        img, [&](vec2 p) { return sdf::RoundBox(p, c, half, 30); }, pal::kCreamShade);
    // Moved up 2 and made 2 smaller in half height, this box keeps the top edge at y = 6 but ends
    // at 114 instead of 118, which leaves a 4 pixel band of the shade colour along the bottom.
    sdf::Fill(
        img, [&](vec2 p) { return sdf::RoundBox(p, c - vec2(0, 2), half - vec2(0, 2), 29); },
        Vertical(pal::kWhite, pal::kCream, 8, 120));
    return img;
}

Image Button(Rgba face, Rgba lip) {
    Image img(256, 112);
    // The face covers y 8 to 92 and the lip reaches 99, so the 112 pixel canvas leaves 13 rows for
    // the shadow.
    Slab(img, vec2(128, 50), vec2(120, 42), 40, face, lip, 7);
    return img;
}

Image RoundButton() {
    Image img(128, 128);
    // A radius equal to both half sizes turns the rounded box into a circle.
    Slab(img, vec2(64, 60), vec2(54, 54), 54, pal::kOrange, pal::kOrangeDark, 6);
    return img;
}

Image BarBack() {
    Image img(256, 48);
    vec2 c(128, 24), half(124, 20);
    sdf::Fill(
        img, [&](vec2 p) { return sdf::RoundBox(p, c, half, 20); }, WithAlpha(pal::kDarkBrown, 0.45f));
    // Inner shadow along the top edge.
    sdf::Fill(
        img,
        [&](vec2 p) {
            // Negating a distance swaps inside and outside. What remains is inside the bar but
            // outside a copy moved 3 pixels down: a sliver along the top.
            return sdf::Intersect(sdf::RoundBox(p, c, half, 20), -sdf::RoundBox(p, c + vec2(0, 3), half, 20));
        },
        WithAlpha(pal::kDarkBrown, 0.35f));
    return img;
}

Image BarFill() {
    Image img(256, 48);
    // On the same canvas as BarBack but 4 pixels smaller on each side, so laid over it the fill
    // leaves an even rim. The gradient's 8 and 40 are this box's top and bottom; change them
    // together.
    vec2 c(128, 24), half(120, 16);
    sdf::Fill(
        img, [&](vec2 p) { return sdf::RoundBox(p, c, half, 16); },
        Vertical(Hex(0xFFE066), Hex(0xF28A1E), 8, 40));
    sdf::Fill(
        img, [&](vec2 p) { return sdf::RoundBox(p, c + vec2(0, -7), vec2(112, 4), 4); },
        WithAlpha(pal::kWhite, 0.35f), 2.0f);
    return img;
}

// White caption with a dark outline and a soft drop, centred at (cx, cy).
void Caption(Image& img, const Font& font, std::string_view text, float size, vec2 centre, Rgba outline,
             float tracking = 1.0f) {
    Mask mask(img.Width(), img.Height());
    font.Render(mask, text, size, centre.x, centre.y, tracking);
    mask = mask.Dilated(size * 0.025f);  // a touch bolder than the font
    // Grown from the already thickened mask, so the two amounts add up. At size 34 the letters
    // grow by 0.85 pixels and the rim by another 3.06, and the drop is moved down by 3.
    Mask rim = mask.Dilated(size * 0.09f);
    BlendMask(img, rim, WithAlpha(pal::kShadow, 0.3f), 0, int(std::lround(size * 0.08f)));
    // The rim covers the letters as well as their surroundings, so the white has to be blended
    // last.
    BlendMask(img, rim, outline);
    BlendMask(img, mask, pal::kWhite);
}

Image Badge(const Font& font, std::string_view text, Rgba face, Rgba lip, bool stars) {
    Image img(320, 96);
    Slab(img, vec2(160, 44), vec2(150, 34), 34, face, lip, 6);
    sdf::Fill(
        img, [&](vec2 p) { return std::abs(sdf::RoundBox(p, vec2(160, 44), vec2(143, 27), 27)) - 1.5f; },
        WithAlpha(pal::kWhite, 0.45f));
    float size = 34.0f;
    // Size and tracking must match what Caption draws with (its default tracking is 1), or the
    // stars would drift from the ends of the text.
    float width = font.Measure(text, size, 1.0f);
    Caption(img, font, text, size, vec2(160, 44), lip);
    if (stars) {
        for (float side : {-1.0f, 1.0f}) {
            // Star centres stand 26 pixels beyond the text on each side: a caption 180 wide puts
            // them at x = 44 and 276.
            vec2 at(160 + side * (width / 2 + 26), 44);
            Image star(48, 48);
            icons::Star(star, vec2(24, 24), 17, true);
            img.Draw(star, int(at.x) - 24, int(at.y) - 24);
        }
    }
    return img;
}

// The rubber "SOLD" stamp: double border and bold letters in red ink, worn in places.
Image SoldStamp(const Font& font) {
    const int width = 512, height = 224;
    vec2 c(256, 112);
    Mask letters(width, height);
    font.Render(letters, "SOLD", 112.0f, c.x, c.y + 2, 12.0f);
    Mask ink = letters.Dilated(4.0f);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Distances are sampled at the pixel's centre, hence the half.
            vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            // Two outlines, 14 and 5 pixels wide, each centred on its box's edge. The minimum of
            // the two distances joins them, and the maximum below adds them to the letters without
            // counting overlaps twice.
            float outer = std::abs(sdf::RoundBox(p, c, vec2(236, 96), 34)) - 7.0f;
            float inner = std::abs(sdf::RoundBox(p, c, vec2(214, 74), 22)) - 2.5f;
            ink.Ref(x, y) = std::max(ink.At(x, y), sdf::Coverage(std::min(outer, inner)));
        }
    }
    Image out(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float m = ink.At(x, y);
            if (m <= 0.0f)
                continue;
            // Worn rubber: fine speckles and a few paler patches.
            float grain = Fbm(x / 5.0f, y / 5.0f, 911u, 3);
            float patch = Fbm(x / 60.0f, y / 60.0f, 313u, 2);
            // Ink is lost where the noise rises above a threshold. Grain 0.70 gives 0.24 and patch
            // 0.72 gives 0.2, so wear is 0.44 and a fully inked pixel is blended at 0.56 * 0.95 =
            // 0.532.
            float wear = std::clamp((grain - 0.66f) * 6.0f, 0.0f, 0.85f) +
                         std::clamp((patch - 0.62f) * 2.0f, 0.0f, 0.3f);
            out.Blend(x, y, Hex(0xD63C2C), m * (1.0f - wear) * 0.95f);
        }
    }
    return out;
}

// The studio's name mark for the logo scene: the name in clay red over a small gold rule.
Image StudioLogo(const Font& font) {
    Image img(512, 256);
    Mask name(img.Width(), img.Height());
    font.Render(name, "Korvell", 104.0f, 256, 110, 2.0f);
    // Shadow and letters both grow from the plain mask, so the shadow is one pixel wider all round
    // as well as 5 lower.
    BlendMask(img, name.Dilated(2.0f), WithAlpha(pal::kShadow, 0.25f), 0, 5);
    BlendMask(img, name.Dilated(1.0f), pal::kTerracotta);
    sdf::Fill(
        img, [](vec2 p) { return sdf::Segment(p, vec2(176, 176), vec2(336, 176), 3.0f); }, pal::kGoldDark);
    Mask games(img.Width(), img.Height());
    font.Render(games, "GAMES", 30.0f, 256, 208, 9.0f);
    BlendMask(img, games, pal::kBrown);
    Image spark(64, 64);
    sdf::Fill(
        spark,
        [](vec2 p) {
            // A four-pointed star with inward-curving sides: the zero line lies 22 pixels out
            // along the axes but just 5.5 in x and y on the diagonals. The sum of roots is not a
            // distance in pixels, and the factor 5 brings its slope at the edge nearer to one.
            vec2 d = glm::abs(p - vec2(32, 32));
            return (std::sqrt(d.x) + std::sqrt(d.y) - std::sqrt(22.0f)) * 5.0f;
        },
        pal::kGold, 2.0f);
    img.Draw(spark, 400, 34);
    return img;
}

// Gives every icon drawn through it the same canvas, centre and size. The parameter is a plain
// function pointer, so the lambdas passed in cannot capture anything.
Image Icon(void (*draw)(Image&, vec2, float)) {
    Image img(128, 128);
    draw(img, vec2(64, 62), 54);
    return img;
}

Image SoldIcon() {
    Image img(128, 128);
    vec2 c(64, 62);
    sdf::Shadow(
        img, [&](vec2 p) { return sdf::Circle(p, c, 52); }, vec2(0, 4), 6.0f, 0.3f);
    sdf::Fill(
        img, [&](vec2 p) { return sdf::Circle(p, c, 52); }, pal::kWhite);
    // The red disc is 6 pixels smaller than the white one, which leaves a white ring. Its gradient
    // runs from 62 - 46 = 16 to 62 + 46 = 108.
    sdf::Fill(
        img, [&](vec2 p) { return sdf::Circle(p, c, 46); }, Vertical(pal::kRed, pal::kRedDark, 16, 108));
    icons::Check(img, c + vec2(0, 2), 40, pal::kWhite);
    return img;
}

}  // namespace

// The badges, the stamp and the studio logo need the font; the other pictures are drawn from
// shapes alone.
void GenerateUi(Output& out, const Font& font) {
    out.Png("UI/panel.png", Panel());
    out.Png("UI/button_orange.png", Button(pal::kOrange, pal::kOrangeDark));
    out.Png("UI/button_green.png", Button(pal::kGreen, pal::kGreenDark));
    out.Png("UI/button_grey.png", Button(pal::kGrey, pal::kGreyDark));
    out.Png("UI/button_round.png", RoundButton());
    out.Png("UI/progress_back.png", BarBack());
    out.Png("UI/progress_fill.png", BarFill());
    out.Png("UI/badge_bad_deal.png", Badge(font, "BAD DEAL", pal::kRed, pal::kRedDark, false));
    out.Png("UI/badge_good_deal.png", Badge(font, "GOOD DEAL", pal::kGreen, pal::kGreenDark, false));
    out.Png("UI/badge_best_deal.png", Badge(font, "BEST DEAL", Hex(0xFFB531), Hex(0xD9761A), true));
    out.Png("UI/sold_stamp.png", SoldStamp(font));
    out.Png("UI/coin.png", Icon([](Image& img, vec2 c, float r) { icons::Coin(img, c, r); }));
    out.Png("UI/icon_lock.png", Icon([](Image& img, vec2 c, float r) { icons::Lock(img, c, r); }));
    out.Png("UI/icon_sold.png", SoldIcon());
    out.Png("UI/icon_vibrate.png", Icon([](Image& img, vec2 c, float r) { icons::Vibrate(img, c, r); }));
    out.Png("UI/icon_replay.png", Icon([](Image& img, vec2 c, float r) { icons::Replay(img, c, r); }));
    out.Png("UI/icon_next.png", Icon([](Image& img, vec2 c, float r) { icons::Next(img, c, r); }));
    out.Png("UI/icon_close.png", Icon([](Image& img, vec2 c, float r) { icons::Close(img, c, r); }));
    out.Png("UI/icon_levels.png", Icon([](Image& img, vec2 c, float r) { icons::Levels(img, c, r); }));
    out.Png("UI/icon_tap.png", Icon([](Image& img, vec2 c, float r) { icons::Tap(img, c, r); }));
    out.Png("UI/studio_logo.png", StudioLogo(font));
    out.Png("UI/icon_vibrate_off.png", Icon([](Image& img, vec2 c, float r) { icons::Slash(img, c, r); }));
}

}  // namespace genassets
