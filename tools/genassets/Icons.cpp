/*
 * Paints icons as layers of shapes, each given as a function from a point to its signed distance,
 * negative inside. Taking the min of two distances joins shapes, sdf::Intersect keeps their
 * overlap, and subtracting a constant fattens a shape and rounds its corners. Layers go on from
 * back to front, with any shadow first, so the order of the calls decides what stays visible.
 * Lengths are fractions of r, so an icon keeps its proportions at any size, and y grows downward.
 */
#include "tools/genassets/Icons.h"

#include "tools/genassets/Palette.h"
#include "tools/genassets/Sdf.h"

namespace genassets::icons {

using glm::vec2;
namespace pal = palette;

namespace {

// Vertical gradient between two colours over the band [top, bottom] of y.
auto Vertical(Rgba top, Rgba bottom, float y0, float y1) {
    // Captures by copy because the returned function outlives these parameters. The clamp holds
    // the end colours outside the band; y0 and y1 must differ, as their difference is the divisor.
    return [=](vec2 p) { return Mix(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

}  // namespace

void Coin(Image& img, vec2 c, float r) {
    // The inner lambda copies radius, which is gone once disc returns.
    auto disc = [&](float radius) { return [=](vec2 p) { return sdf::Circle(p, c, radius); }; };
    sdf::Shadow(img, disc(r * 0.96f), vec2(0, r * 0.07f), r * 0.12f, 0.35f);
    // With r = 100 the darker disc reaches 96 and the face drawn over it 82, which leaves a rim 14
    // wide.
    sdf::Fill(img, disc(r * 0.96f), Vertical(Hex(0xF2B233), Hex(0xB8680F), c.y - r, c.y + r));
    sdf::Fill(img, disc(r * 0.82f), Vertical(Hex(0xFFE58A), Hex(0xF4A72C), c.y - r, c.y + r));
    // Engraved ring and embossed star.
    sdf::Fill(
        img, [&](vec2 p) { return std::abs(glm::length(p - c) - r * 0.7f) - r * 0.03f; },
        WithAlpha(Hex(0xD98B1B), 0.85f));
    // The dark star sits 0.06r lower and is slightly fatter than the pale one painted next, so
    // only a sliver shows, mostly below it. Swapping the two fills would hide the relief.
    sdf::Fill(
        img, [&](vec2 p) { return sdf::Star5(p, c + vec2(0, r * 0.06f), r * 0.44f, 0.48f) - r * 0.04f; },
        Hex(0xC77512));
    sdf::Fill(
        img, [&](vec2 p) { return sdf::Star5(p, c, r * 0.44f, 0.48f) - r * 0.03f; },
        Vertical(Hex(0xFFF0B0), Hex(0xF6B945), c.y - r * 0.45f, c.y + r * 0.45f));
    // Shine along the upper left of the rim.
    sdf::Fill(
        img,
        [&](vec2 p) {
            // The direction is already unit length and points up and to the left. Radius 0.89r is
            // midway between the face edge at 0.82r and the rim edge at 0.96r.
            return sdf::Arc(p, c, glm::normalize(vec2(-0.6f, -0.8f)), 0.75f, r * 0.89f, r * 0.035f);
        },
        WithAlpha(pal::kWhite, 0.75f));
}

void Star(Image& img, vec2 c, float r, bool golden) {
    // The result copies radius and round, so it can be kept or called on the spot. Every layer
    // shares the centre 0.06r below c, which cc below must match for the facet to split the star
    // through its middle.
    auto shape = [&](float radius, float round) {
        return [=](vec2 p) { return sdf::Star5(p, c + vec2(0, r * 0.06f), radius, 0.5f) - round; };
    };
    Rgba rim = golden ? Hex(0xD9851A) : Hex(0x2E2522);
    Rgba top = golden ? Hex(0xFFEA7A) : Hex(0x655650);
    Rgba bottom = golden ? Hex(0xF6A625) : Hex(0x3F3431);
    sdf::Shadow(img, shape(r * 0.9f, r * 0.08f), vec2(0, r * 0.06f), r * 0.12f, 0.3f);
    sdf::Fill(img, shape(r * 0.9f, r * 0.08f), rim);
    sdf::Fill(img, shape(r * 0.74f, r * 0.06f), Vertical(top, bottom, c.y - r * 0.7f, c.y + r * 0.7f));
    // A lighter facet on the upper left, as if lit from there.
    vec2 cc = c + vec2(0, r * 0.06f);
    sdf::Fill(
        img,
        [&](vec2 p) {
            // The dot product is negative up and to the left of the diagonal through cc: a point
            // 10 left and 10 up gives -14, so the intersection keeps that half of the face.
            return sdf::Intersect(shape(r * 0.74f, r * 0.06f)(p), glm::dot(p - cc, vec2(0.7f, 0.7f)));
        },
        WithAlpha(pal::kWhite, golden ? 0.22f : 0.1f));
}

void Video(Image& img, vec2 c, float r) {
    vec2 half(r * 0.9f, r * 0.64f);
    // Size and corner radius change together, which keeps the inset parallel to the outline. For r
    // = 100 the box is 90 by 64 with corners of 24; grow = -10 gives 80 by 54 with corners of 14,
    // leaving an even white frame.
    auto body = [&](float grow) {
        return [=](vec2 p) { return sdf::RoundBox(p, c, half + vec2(grow), r * 0.24f + grow); };
    };
    sdf::Shadow(img, body(0), vec2(0, r * 0.07f), r * 0.12f, 0.3f);
    sdf::Fill(img, body(0), pal::kWhite);
    sdf::Fill(img, body(-r * 0.1f), Vertical(Hex(0xFF7A4D), Hex(0xE0472B), c.y - half.y, c.y + half.y));
    // The triangle reaches further right than left, yet the mean of its corners is only about
    // 0.03r left of c, so it looks centred.
    std::vector<vec2> play{c + vec2(-r * 0.24f, -r * 0.34f), c + vec2(r * 0.4f, 0),
                           c + vec2(-r * 0.24f, r * 0.34f)};
    sdf::Fill(
        img, [&](vec2 p) { return sdf::Polygon(p, play) - r * 0.05f; }, pal::kWhite);
}

void Lock(Image& img, vec2 c, float r) {
    vec2 bodyC = c + vec2(0, r * 0.3f);
    vec2 ringC = c + vec2(0, -r * 0.12f);
    float ringR = r * 0.4f, t = r * 0.13f;
    // A half ring above ringC.y and two straight legs below it. Both formulas give the same
    // distance on the dividing line, so no step shows there; without the branch the ring would
    // close at the bottom.
    auto shackle = [&](vec2 p) {
        if (p.y <= ringC.y)
            return std::abs(glm::length(p - ringC) - ringR) - t;
        float left = sdf::Segment(p, ringC + vec2(-ringR, 0), ringC + vec2(-ringR, r * 0.5f), t);
        float right = sdf::Segment(p, ringC + vec2(ringR, 0), ringC + vec2(ringR, r * 0.5f), t);
        return std::min(left, right);
    };
    auto body = [&](vec2 p) { return sdf::RoundBox(p, bodyC, vec2(r * 0.66f, r * 0.5f), r * 0.16f); };
    sdf::Shadow(
        img, [&](vec2 p) { return std::min(shackle(p), body(p)); }, vec2(0, r * 0.06f), r * 0.1f, 0.3f);
    sdf::Fill(img, shackle, Hex(0x9C918B));
    // Adding to p moves the shape the other way, here up and left. Adding 0.45t to the distance
    // thins the stroke, so for r = 100 its half width drops from 13 to about 7.
    sdf::Fill(
        img, [&](vec2 p) { return shackle(p + vec2(r * 0.03f, r * 0.03f)) + t * 0.45f; },
        WithAlpha(pal::kWhite, 0.5f));
    // Filled after the shackle because it has to cover the shackle's feet: the body's top edge is
    // at c.y - 0.2r.
    sdf::Fill(img, body, Vertical(Hex(0xFFD45C), Hex(0xE08F1E), bodyC.y - r * 0.5f, bodyC.y + r * 0.5f));
    // Negative above the line, so only the top 0.14r of the body is lightened, still following its
    // rounded corners.
    sdf::Fill(
        img, [&](vec2 p) { return sdf::Intersect(body(p), p.y - (bodyC.y - r * 0.36f)); },
        WithAlpha(pal::kWhite, 0.25f));
    auto hole = [&](vec2 p) {
        return std::min(sdf::Circle(p, bodyC + vec2(0, -r * 0.08f), r * 0.13f),
                        sdf::Segment(p, bodyC + vec2(0, -r * 0.05f), bodyC + vec2(0, r * 0.22f), r * 0.06f));
    };
    sdf::Fill(img, hole, Hex(0x7A4612));
}

void Check(Image& img, vec2 c, float r, const Rgba& colour) {
    vec2 a = c + vec2(-r * 0.5f, r * 0.02f), b = c + vec2(-r * 0.14f, r * 0.38f),
         d = c + vec2(r * 0.55f, -r * 0.38f);
    // Both strokes share the point b, so their round ends merge into one smooth corner. No shadow
    // is painted here.
    auto tick = [&](vec2 p) {
        return std::min(sdf::Segment(p, a, b, r * 0.13f), sdf::Segment(p, b, d, r * 0.13f));
    };
    sdf::Fill(img, tick, colour);
}

void Vibrate(Image& img, vec2 c, float r) {
    vec2 half(r * 0.34f, r * 0.6f);
    // The abs turns the filled box into an outline reaching 0.08r to either side of its edge,
    // leaving the middle open.
    auto phone = [&](vec2 p) { return std::abs(sdf::RoundBox(p, c, half, r * 0.14f)) - r * 0.08f; };
    auto screenDot = [&](vec2 p) {
        return sdf::Segment(p, c + vec2(-r * 0.09f, r * 0.44f), c + vec2(r * 0.09f, r * 0.44f), r * 0.045f);
    };
    auto waves = [&](vec2 p) {
        // A start value larger than any real distance, so the first arc replaces it.
        float d = 1e9f;
        for (float side : {-1.0f, 1.0f}) {
            vec2 dir(side, 0.0f);
            d = std::min(d, sdf::Arc(p, c, dir, 0.5f, r * 0.62f, r * 0.065f));
            d = std::min(d, sdf::Arc(p, c, dir, 0.42f, r * 0.88f, r * 0.065f));
        }
        return d;
    };
    // Joined into one shape so that the shadow is cast once, beneath all of it. Drawn piece by
    // piece, a later part's shadow could darken an earlier part.
    auto glyph = [&](vec2 p) { return std::min({phone(p), screenDot(p), waves(p)}); };
    sdf::Shadow(img, glyph, vec2(0, r * 0.05f), r * 0.08f, 0.35f);
    sdf::Fill(img, glyph, pal::kWhite);
}

void Slash(Image& img, vec2 c, float r) {
    vec2 a = c + vec2(-r * 0.72f, -r * 0.72f), b = c + vec2(r * 0.72f, r * 0.72f);
    sdf::Shadow(
        img, [&](vec2 p) { return sdf::Segment(p, a, b, r * 0.13f); }, vec2(0, r * 0.04f), r * 0.08f, 0.35f);
    // The white stroke is 0.05r wider on each side than the red one over the same end points,
    // leaving a border that sets the red apart from what is already in the picture.
    sdf::Fill(
        img, [&](vec2 p) { return sdf::Segment(p, a, b, r * 0.13f); }, pal::kWhite);
    sdf::Fill(
        img, [&](vec2 p) { return sdf::Segment(p, a, b, r * 0.08f); }, pal::kRed);
}

namespace {

// A white glyph over a soft shadow, the look of every button glyph.
template <class Shape>
void Glyph(Image& img, Shape shape, float r) {
    sdf::Shadow(img, shape, vec2(0, r * 0.05f), r * 0.08f, 0.35f);
    sdf::Fill(img, shape, pal::kWhite);
}

}  // namespace

void Replay(Image& img, vec2 c, float r) {
    const float ra = r * 0.56f, rb = r * 0.1f;
    const float gapAngle = -1.0f, gapHalf = 0.5f;  // gap at the upper right (y grows downward)
    vec2 gapDir(std::cos(gapAngle), std::sin(gapAngle));
    // The gap spans angles -1.5 to -0.5, and the arrowhead sits at the -0.5 end. Its tip goes
    // against along, into the gap, so the arrow points counter-clockwise on screen.
    float end = gapAngle + gapHalf;
    vec2 radial(std::cos(end), std::sin(end));
    vec2 along(-radial.y, radial.x);  // direction in which the angle grows
    vec2 e = c + radial * ra;
    // The arrowhead carries the ring on round into the gap.
    std::vector<vec2> head{e - along * (r * 0.34f), e + radial * (r * 0.26f) + along * (r * 0.06f),
                           e - radial * (r * 0.26f) + along * (r * 0.06f)};
    auto shape = [&, gapDir](vec2 p) {
        // The arc is centred opposite the gap and stops gapHalf short of a full half turn on both
        // sides, which leaves 1 radian open. The head's base lies 0.06r back over the ring, so no
        // crack shows between them.
        float ring = sdf::Arc(p, c, -gapDir, 3.14159265f - gapHalf, ra, rb);
        return std::min(ring, sdf::Polygon(p, head) - r * 0.03f);
    };
    Glyph(img, shape, r);
}

void Next(Image& img, vec2 c, float r) {
    std::vector<vec2> head{c + vec2(r * 0.56f, 0), c + vec2(r * 0.02f, -r * 0.48f),
                           c + vec2(r * 0.02f, r * 0.48f)};
    auto shape = [&](vec2 p) {
        // The shaft runs on past the head's base at 0.02r, and its round end is hidden inside the
        // wider triangle.
        float shaft = sdf::Segment(p, c + vec2(-r * 0.5f, 0), c + vec2(r * 0.1f, 0), r * 0.13f);
        return std::min(shaft, sdf::Polygon(p, head) - r * 0.05f);
    };
    Glyph(img, shape, r);
}

void Close(Image& img, vec2 c, float r) {
    float k = r * 0.4f;
    auto shape = [&](vec2 p) {
        return std::min(sdf::Segment(p, c + vec2(-k, -k), c + vec2(k, k), r * 0.12f),
                        sdf::Segment(p, c + vec2(-k, k), c + vec2(k, -k), r * 0.12f));
    };
    Glyph(img, shape, r);
}

void Levels(Image& img, vec2 c, float r) {
    auto shape = [&](vec2 p) {
        float d = 1e9f;
        for (float sx : {-1.0f, 1.0f}) {
            for (float sy : {-1.0f, 1.0f}) {
                // Tiles centred 0.28r out with half size 0.2r leave a gap of 0.16r between
                // neighbours.
                d = std::min(d, sdf::RoundBox(p, c + vec2(sx, sy) * (r * 0.28f), vec2(r * 0.2f), r * 0.07f));
            }
        }
        return d;
    };
    Glyph(img, shape, r);
}

void Tap(Image& img, vec2 c, float r) {
    auto shape = [&](vec2 p) {
        float dot = sdf::Circle(p, c, r * 0.2f);
        float ring = std::abs(sdf::Circle(p, c, r * 0.45f)) - r * 0.06f;
        return std::min(dot, ring);
    };
    Glyph(img, shape, r);
    // The outer ripple, fainter.
    sdf::Fill(
        img, [&](vec2 p) { return std::abs(sdf::Circle(p, c, r * 0.72f)) - r * 0.045f; },
        WithAlpha(pal::kWhite, 0.55f));
}

}  // namespace genassets::icons
