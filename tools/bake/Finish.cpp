#include "tools/bake/Finish.h"

#include <algorithm>
#include <cmath>

#include "tools/bake/Rng.h"

namespace bake {

namespace {

constexpr float kPi = 3.14159265359f;
constexpr int kSize = 512;
constexpr int kWallRows = 480;

enum Ink { kNone = 0, kInk = 1, kAccent = 2, kAccent2 = 3 };

float Frac(float x) {
    return x - std::floor(x);
}

// Hash noise in [0, 1) for an integer lattice point.
float Hash(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffffff) / 16777216.0f;
}

// Smooth value noise tiling every `period` lattice cells.
float ValueNoise(float x, float y, int period, uint32_t seed) {
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    auto at = [&](int i, int j) {
        return Hash(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

bool InRect(float x, float y, float x0, float y0, float x1, float y1) {
    return x >= x0 && x < x1 && y >= y0 && y < y1;
}

// Each motif inside one cell: x across (0..1, wrapping), y up the band (0..1).
Ink Meander(float x, float y) {
    const float gx = x * 6, gy = y * 6;
    if (InRect(gx, gy, 0, 0, 6, 1) || InRect(gx, gy, 0, 0, 1, 5) || InRect(gx, gy, 0, 4, 5, 5) ||
        InRect(gx, gy, 4, 2, 5, 5) || InRect(gx, gy, 2, 2, 5, 3) || InRect(gx, gy, 2, 2, 3, 3.6f))
        return kInk;
    return kNone;
}

Ink Waves(float x, float y) {
    const float crest = 0.5f + 0.28f * std::sin(2 * kPi * x);
    if (std::fabs(y - crest) < 0.09f)
        return kInk;
    if (y < crest - 0.09f && y > 0.08f)
        return kAccent;
    return kNone;
}

Ink Dots(float x, float y) {
    const float dx = x - 0.5f, dy = y - 0.5f, r = std::sqrt(dx * dx + dy * dy);
    if (r < 0.13f)
        return kAccent;
    if (r < 0.3f)
        return kInk;
    return kNone;
}

Ink Florals(float x, float y) {
    const float dx = x - 0.5f, dy = y - 0.5f, r = std::sqrt(dx * dx + dy * dy);
    const float a = std::atan2(dy, dx);
    if (r < 0.09f)
        return kInk;
    if (r < 0.4f * (0.45f + 0.55f * std::fabs(std::cos(2.5f * a))))
        return kAccent;
    // A vine between the flowers with a leaf either side.
    const float lx = std::min(x, 1 - x), ly = y - 0.5f;
    if (std::fabs(ly) < 0.025f && lx < 0.12f)
        return kAccent2;
    const float leaf =
        (lx - 0.05f) * (lx - 0.05f) / 0.004f + (std::fabs(ly) - 0.14f) * (std::fabs(ly) - 0.14f) / 0.006f;
    if (leaf < 1.0f)
        return kAccent2;
    return kNone;
}

Ink Chevrons(float x, float y) {
    const float v = y + 0.6f * std::fabs(2 * x - 1);
    return Frac(v * 2.5f) < 0.38f ? kInk
                                  : (Frac(v * 2.5f) > 0.6f && Frac(v * 2.5f) < 0.75f ? kAccent : kNone);
}

Ink Bands(float, float y) {
    if (y < 0.2f || y > 0.8f)
        return kInk;
    if (y > 0.38f && y < 0.62f)
        return kAccent;
    return kNone;
}

Ink Motif(const std::string& m, float x, float y) {
    if (m == "meander")
        return Meander(x, y);
    if (m == "waves")
        return Waves(x, y);
    if (m == "dots")
        return Dots(x, y);
    if (m == "florals")
        return Florals(x, y);
    if (m == "chevrons")
        return Chevrons(x, y);
    return Bands(x, y);
}

// Cell width over band height for each motif (in metres on the pot).
float MotifAspect(const std::string& m) {
    if (m == "waves" || m == "chevrons")
        return 1.6f;
    if (m == "meander")
        return 1.0f;
    return 1.1f;
}

struct Band {
    std::string motif;
    float v0, v1;  // fraction of the wall height
    int cells;     // repeats round the pot
};

glm::vec4 Shade(const glm::vec4& c, float f) {
    return {std::clamp(c.r * f, 0.0f, 1.0f), std::clamp(c.g * f, 0.0f, 1.0f), std::clamp(c.b * f, 0.0f, 1.0f),
            c.a};
}

std::vector<glm::vec4> Palette(const Recipe& r) {
    std::vector<glm::vec4> p = r.palette;
    const glm::vec4 defaults[] = {{0.93f, 0.89f, 0.78f, 1},
                                  {0.16f, 0.13f, 0.12f, 1},
                                  {0.78f, 0.33f, 0.18f, 1},
                                  {0.24f, 0.45f, 0.52f, 1}};
    for (size_t i = p.size(); i < 4; ++i)
        p.push_back(i == 3 && p.size() > 2 ? Shade(p[2], 0.7f) : defaults[i]);
    return p;
}

void Put(Image& im, int x, int yFromBottom, const glm::vec4& c) {
    uint8_t* px = &im.rgba[size_t((kSize - 1 - yFromBottom) * kSize + x) * 4];
    px[0] = uint8_t(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
    px[1] = uint8_t(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
    px[2] = uint8_t(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
    px[3] = 255;
}

// Where the bands of the finished look lie, as fractions of the wall's height from the heel.
constexpr float kFootTop = 0.035f;                        // below: the unglazed foot ring of bare fired clay
constexpr float kFootBandTop = 0.06f;                     // the dark band over the foot
constexpr float kLowLine[2] = {0.08f, 0.095f};            // the thin line above it
constexpr float kHighLine[2] = {0.935f, 0.945f};          // the thin line under the rim band
constexpr float kRimBandBottom = 0.965f;                  // above: the dark rim band
constexpr float kFriezeLow = 0.14f, kFriezeHigh = 0.88f;  // where friezes may go
constexpr float kFriezeMinSpan = 0.3f;                    // the friezes' span never shrinks below this
constexpr float kFriezeMinWidth = 0.62f;  // friezes keep to where the pot is this wide of its widest
constexpr float kFriezeMaxHeight = 0.24f;
constexpr float kFriezeFill = 0.72f;                        // of its slot a frieze takes
constexpr float kFrameOuter = 0.02f, kFrameInner = 0.008f;  // a frieze's framing lines
constexpr int kDripColumns = 24;
constexpr float kDripStart = 0.945f;  // drips run down from the line under the rim band
constexpr int kSupersamples = 3;      // per axis

// The look's ingredients besides the palette: the friezes and the glaze drips.
struct FinishLayout {
    std::vector<Band> bands;
    bool drips = false;
    std::vector<float> dripLength;
};

// 1. The friezes: one band per motif (the first highest), spread over the wide part of the wall, each
// repeated round the pot so its cells keep their proportions.
std::vector<Band> LayFriezes(const std::vector<std::string>& motifs, const Profile& profile) {
    const float wallLength = profile.Length() - profile.FootArc();
    auto radiusAt = [&](float v) { return profile.At(profile.FootArc() + v * wallLength, 0).x; };
    float lo = kFriezeLow, hi = kFriezeHigh;
    float widest = 0;
    for (int k = 0; k <= 100; ++k)
        widest = std::max(widest, radiusAt(k / 100.0f));
    while (hi - lo > kFriezeMinSpan && radiusAt(hi) < kFriezeMinWidth * widest)
        hi -= 0.01f;
    while (hi - lo > kFriezeMinSpan && radiusAt(lo) < kFriezeMinWidth * widest)
        lo += 0.01f;
    std::vector<Band> bands;
    const int n = int(motifs.size());
    for (int i = 0; i < n; ++i) {
        const float slot = (hi - lo) / float(n);
        const float height = std::min(kFriezeMaxHeight, slot * kFriezeFill);
        const float centre = hi - slot * (float(i) + 0.5f);
        Band b{motifs[i], centre - 0.5f * height, centre + 0.5f * height, 0};
        const float circumference = 2 * kPi * radiusAt(centre);
        const float cellWidth = MotifAspect(b.motif) * height * wallLength;
        b.cells = std::max(3, int(std::lround(circumference / cellWidth)));
        bands.push_back(b);
    }
    return bands;
}

FinishLayout LayOut(const Recipe& recipe, const Profile& profile) {
    FinishLayout layout;
    std::vector<std::string> motifs;
    for (const auto& m : recipe.pattern) {
        if (m == "drips")
            layout.drips = true;
        else
            motifs.push_back(m);
    }
    layout.bands = LayFriezes(motifs, profile);
    Rng rng(recipe.seed * 7919u + 17u);
    layout.dripLength.resize(kDripColumns);
    for (auto& d : layout.dripLength)
        d = float(rng.Range(0.02, 0.22));
    return layout;
}

// 2. The colour at one point (u round the pot, v up the wall): glaze, the plain bands, the friezes
// with their framing lines, the drips.
glm::vec4 ColourAt(float u, float v, const Recipe& recipe, const std::vector<glm::vec4>& pal,
                   const FinishLayout& layout) {
    glm::vec4 c = pal[0];
    if (v < kFootTop)
        c = recipe.fired;
    else if (v < kFootBandTop || v > kRimBandBottom || (v > kLowLine[0] && v < kLowLine[1]) ||
             (v > kHighLine[0] && v < kHighLine[1]))
        c = pal[1];
    for (const Band& b : layout.bands) {
        if (v < b.v0 - kFrameOuter || v > b.v1 + kFrameOuter)
            continue;
        if (v < b.v0 - kFrameInner || v > b.v1 + kFrameInner) {
            c = pal[1];
            continue;
        }
        if (v < b.v0 || v > b.v1)
            continue;
        const Ink ink = Motif(b.motif, Frac(u * b.cells), (v - b.v0) / (b.v1 - b.v0));
        if (ink != kNone)
            c = pal[ink];
    }
    if (layout.drips) {
        const float dx = u * kDripColumns;
        const int col = int(dx) % kDripColumns;
        const float w = std::fabs(Frac(dx) - 0.5f);
        const float length = layout.dripLength[col];
        if (v > kDripStart - length && w < 0.16f * (1.0f - (kDripStart - v) / length) + 0.1f &&
            v <= kDripStart)
            c = pal[2];
    }
    return c;
}

// 3. Throwing rings and a soft gloss: a little light variation up the wall.
float GlazeLight(int x, int y, uint32_t seed) {
    const float v = (y + 0.5f) / kWallRows;
    return 0.92f + 0.08f * v + 0.025f * std::sin(v * 2 * kPi * 38.0f) +
           0.04f * (ValueNoise(x / 32.0f, y / 32.0f, kSize / 32, seed) - 0.5f);
}

}  // namespace

bool IsKnownMotif(const std::string& word) {
    static const char* motifs[] = {"bands", "meander", "waves", "dots", "florals", "chevrons", "drips"};
    return std::any_of(std::begin(motifs), std::end(motifs), [&](const char* m) { return word == m; });
}

Image MakeClayImage(const Recipe& recipe) {
    Image im{128, 128, std::vector<uint8_t>(128 * 128 * 4)};
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const float n = 0.6f * ValueNoise(x / 16.0f, y / 16.0f, 8, recipe.seed) +
                            0.4f * ValueNoise(x / 4.0f, y / 4.0f, 32, recipe.seed + 1);
            const float speck = Hash(x, y, recipe.seed + 2) > 0.985f ? 0.82f : 1.0f;
            const uint8_t v = uint8_t(std::lround(255 * (0.86f + 0.14f * n) * speck));
            uint8_t* px = &im.rgba[size_t(y * 128 + x) * 4];
            px[0] = px[1] = px[2] = v;
            px[3] = 255;
        }
    }
    return im;
}

Image MakeFinishImage(const Recipe& recipe, const Profile& profile) {
    const std::vector<glm::vec4> pal = Palette(recipe);
    const FinishLayout layout = LayOut(recipe, profile);
    Image im{kSize, kSize, std::vector<uint8_t>(kSize * kSize * 4)};
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (y >= kWallRows) {  // the inside: a plain, slightly darker glaze
                Put(im, x, y, Shade(pal[0], 0.82f));
                continue;
            }
            glm::vec4 sum(0.0f);
            for (int sy = 0; sy < kSupersamples; ++sy) {
                for (int sx = 0; sx < kSupersamples; ++sx) {
                    const float u = (x + (sx + 0.5f) / kSupersamples) / kSize;
                    const float v = (y + (sy + 0.5f) / kSupersamples) / kWallRows;
                    sum += ColourAt(u, v, recipe, pal, layout);
                }
            }
            Put(im, x, y, Shade(sum / float(kSupersamples * kSupersamples), GlazeLight(x, y, recipe.seed)));
        }
    }
    return im;
}

}  // namespace bake
