#include "tools/bake/Fracture.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include <glm/geometric.hpp>

#include "tools/bake/Piece.h"

namespace bake {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// At least three shards round each row: a shard spanning half the pot would have a convex hull
// reaching right across the inside, touching the pot even when taken a unit away from it.
constexpr int kMinPerRow = 3;

// Paint layer rows: the outer wall fills rows 0..479 (bottom to rim); the other surfaces (underside,
// rim, inside) share one row band near the top of the image, away from the wall.
constexpr float kWallTop = 480.0f / 512.0f;
constexpr float kOtherRow = 498.0f / 512.0f;

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Length of the overlap of [a0, a1] and [b0, b1] on the circle of circumference 1.
float CircularOverlap(float a0, float a1, float b0, float b1) {
    float best = 0;
    for (int shift = -2; shift <= 2; ++shift) {
        const float lo = std::max(a0, b0 + shift), hi = std::min(a1, b1 + shift);
        best = std::max(best, hi - lo);
    }
    return best;
}

// Clay texture coordinates: the grain tiles about every 0.8 m of the pot's surface, so it keeps its
// size on a narrow neck as on a wide belly.
UvFn ClayUv(const Profile& profile) {
    return [&profile](float u, float s, bool inner) {
        const float around = u * 6.2831853f * std::max(0.05f, profile.At(s, 0).x);
        return glm::vec2(around / 0.8f, s / 0.8f + (inner ? 0.37f : 0.0f));
    };
}

// Arc lengths of the finished pot's outer rings from the foot (first) to the rim (last). A ring
// spans at most a twelfth of the pot's outline or about 7 degrees of its turning, whichever comes
// first, so the foot's ledge, the shoulder and the lip get rings close together and the straight
// stretches few: level 1's jar keeps its ledge as sharp with 35 rings as it was with 64 even ones.
std::vector<float> WallRings(const Profile& p, float foot, float length) {
    const float maxArc = (length - foot) / 12.0f;
    const float maxTurn = 0.12f;  // radians
    const int steps = 2000;
    const float step = (length - foot) / steps;
    std::vector<float> cost(steps + 1, 0.0f);
    glm::vec2 before = p.At(foot + step, 0.0f) - p.At(foot, 0.0f);
    for (int k = 1; k <= steps; ++k) {
        const glm::vec2 along = p.At(foot + step * float(k), 0.0f) - p.At(foot + step * float(k - 1), 0.0f);
        const float turn =
            std::acos(std::clamp(glm::dot(glm::normalize(before), glm::normalize(along)), -1.0f, 1.0f));
        // A corner of the outline (where the heel meets the wall, say) is one point however sharp:
        // it gets one ring, not a bunch of them.
        cost[size_t(k)] = cost[size_t(k - 1)] + step / maxArc + std::min(turn / maxTurn, 1.0f);
        before = along;
    }
    const int rings = std::max(8, int(std::ceil(cost.back())));
    std::vector<float> s{foot};
    int k = 0;
    for (int j = 1; j < rings; ++j) {
        const float target = cost.back() * float(j) / float(rings);
        while (cost[size_t(k + 1)] < target)
            ++k;
        const float f = (target - cost[size_t(k)]) / (cost[size_t(k + 1)] - cost[size_t(k)]);
        s.push_back(Lerp(foot, length, (float(k) + f) / steps));
    }
    s.push_back(length);
    return s;
}

}  // namespace

float Fracture::Wave::Eval(float x) const {
    float v = 0;
    for (size_t i = 0; i < amp.size(); ++i)
        v += amp[i] * std::sin(kTwoPi * freq[i] * x + phase[i]);
    return v;
}

Fracture::Wave Fracture::MakeWave(Rng& rng, bool periodic) {
    // A broad sway, a medium wobble and a fine jag, like a real crack; amplitudes sum to 1.
    Wave w;
    const float amps[] = {0.6f, 0.3f, 0.1f};
    const float lo[] = {1, 4, 11}, hi[] = {3, 8, 19};
    for (int t = 0; t < 3; ++t) {
        w.amp.push_back(amps[t]);
        const float f = float(rng.Range(lo[t], hi[t] + 1));
        w.freq.push_back(periodic ? std::floor(f) : f * 0.45f);
        w.phase.push_back(float(rng.Range(0, kTwoPi)));
    }
    return w;
}

Fracture::Fracture(const Recipe& recipe, const Revolve& shape) : m_shape(shape) {
    Rng rng(recipe.seed);
    const Profile& p = shape.GetProfile();
    const float wallLength = p.Length() - p.FootArc();
    // The base piece is the bottom and the lowest part of the wall: the whole pedestal of an urn, a
    // deeper cup for a bowl.
    const float baseHeight = recipe.family == "urn" ? 0.2f : recipe.family == "bowl" ? 0.24f : 0.12f;
    m_baseTop = std::clamp(p.ArcAtHeight(baseHeight * p.Height()), p.FootArc() + 0.08f * wallLength,
                           p.FootArc() + 0.3f * wallLength);
    const int rows = std::clamp(recipe.rows, 1, std::max(1, recipe.shards / kMinPerRow));
    m_rowHeight = (p.Length() - m_baseTop) / float(rows);

    for (int k = 0; k < rows; ++k) {
        m_rowWaves.push_back(MakeWave(rng, true));
        m_rowAmp.push_back(0.22f * m_rowHeight);
    }

    // Shards per row: an even share, the rest to the widest rows.
    m_rowCount.assign(rows, std::max(kMinPerRow, recipe.shards / rows));
    std::vector<int> order(rows);
    std::iota(order.begin(), order.end(), 0);
    auto rowRadius = [&](int r) { return p.At(m_baseTop + (float(r) + 0.5f) * m_rowHeight, 0).x; };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return rowRadius(a) > rowRadius(b); });
    int total = std::accumulate(m_rowCount.begin(), m_rowCount.end(), 0);
    for (size_t i = 0; total < recipe.shards; i = (i + 1) % order.size(), ++total)
        ++m_rowCount[order[i]];

    for (int r = 0; r < rows; ++r) {
        const int n = m_rowCount[r];
        const float offset = float(rng.Unit());
        std::vector<float> starts, leans;
        std::vector<Wave> waves;
        for (int c = 0; c < n; ++c) {
            starts.push_back(offset + (float(c) + float(rng.Range(-0.1, 0.1))) / float(n));
            leans.push_back(float(rng.Range(-0.08, 0.08)) / float(n));
            waves.push_back(MakeWave(rng, false));
        }
        m_colStart.push_back(starts);
        m_colLean.push_back(leans);
        m_colWaves.push_back(waves);
    }
}

float Fracture::RowSeam(int k, float u) const {
    if (k >= Rows())
        return m_shape.GetProfile().Length();
    return m_baseTop + float(k) * m_rowHeight + m_rowAmp[k] * m_rowWaves[k].Eval(u);
}

float Fracture::ColumnSeam(int row, int c, float tau) const {
    const int n = m_rowCount[row];
    const int turns = c / n, cc = c % n;
    const float amp = 0.12f / float(n);
    return m_colStart[row][cc] + float(turns) + m_colLean[row][cc] * (2.0f * tau - 1.0f) +
           amp * m_colWaves[row][cc].Eval(tau);
}

Mesh Fracture::BuildBase() const {
    PieceSpec cut;
    cut.na = 72;
    cut.nb = 18;
    cut.poleAtB0 = true;
    cut.wrapA = true;
    cut.map = [this](float a, float b) { return glm::vec2(a, b * RowSeam(0, a)); };
    return BuildPiece(m_shape, cut, ClayUv(m_shape.GetProfile()));
}

std::vector<Shard> Fracture::BuildShards() const {
    std::vector<Shard> shards;
    std::vector<int> rowFirst;
    for (int r = 0; r < Rows(); ++r) {
        rowFirst.push_back(int(shards.size()));
        const int n = m_rowCount[r];
        for (int c = 0; c < n; ++c) {
            PieceSpec cut;
            cut.na = std::clamp(int(std::ceil(110.0f / float(n))), 6, 40);
            cut.nb = std::clamp(int(std::ceil(m_rowHeight / 0.05f)), 6, 20);
            cut.map = [this, r, c](float a, float b) {
                const float u = Lerp(ColumnSeam(r, c, b), ColumnSeam(r, c + 1, b), a);
                return glm::vec2(u, Lerp(RowSeam(r, u), RowSeam(r + 1, u), b));
            };
            Shard s;
            s.row = r;
            s.col = c;
            s.uMid = cut.map(0.5f, 0.5f).x;
            s.mesh = BuildPiece(m_shape, cut, ClayUv(m_shape.GetProfile()));
            s.centre = 0.5f * (s.mesh.Min() + s.mesh.Max());
            s.mesh.Translate(-s.centre);
            if (r > 0) {
                // Rest on every shard below whose top edge shares a real stretch of this one's bottom.
                const int below = m_rowCount[r - 1];
                const float a0 = ColumnSeam(r, c, 0), a1 = ColumnSeam(r, c + 1, 0);
                int best = -1;
                float bestOverlap = 0;
                for (int k = 0; k < below; ++k) {
                    const float o =
                        CircularOverlap(a0, a1, ColumnSeam(r - 1, k, 1), ColumnSeam(r - 1, k + 1, 1));
                    if (o > 0.02f)
                        s.below.push_back(rowFirst[r - 1] + k);
                    if (o > bestOverlap) {
                        bestOverlap = o;
                        best = rowFirst[r - 1] + k;
                    }
                }
                if (s.below.empty() && best >= 0)
                    s.below.push_back(best);
            }
            shards.push_back(std::move(s));
        }
    }
    return shards;
}

Mesh Fracture::BuildFinal() const {
    const Profile& p = m_shape.GetProfile();
    // The finished pot is drawn whole in every frame of the firing, the painting and the sale, and on
    // a software rasterizer its cost goes by its triangles more than its pixels: 48 columns put a
    // pot 300 pixels wide within a third of a pixel of its round outline. The inside shows only
    // through the mouth, where 8 rings look like 16.
    const int na = 48, nbBottom = 6, nbInner = 8;
    const float foot = p.FootArc(), length = p.Length();
    const std::vector<float> rings = WallRings(p, foot, length);
    const int nbWall = int(rings.size()) - 1;
    // Positions use u = i / na except that the last column repeats the first, so the texture seam
    // shares its points exactly.
    auto uPos = [&](int i) { return i == na ? 0.0f : float(i) / na; };
    auto uTex = [&](int i) { return float(i) / na; };
    auto sBottom = [&](int j) { return j == nbBottom ? foot : foot * float(j) / nbBottom; };
    auto sWall = [&](int j) { return rings[size_t(j)]; };
    auto sInner = [&](int j) { return j == nbInner ? length : length * float(j) / nbInner; };

    Mesh mesh;
    auto grid = [&](int nb, auto s, float d, auto uv, bool reversed, bool pole) {
        GridFns fns{[&](int i, int j) { return m_shape.Point(uPos(i), s(j), d); },
                    [&](int i, int j) { return (d == 0 ? 1.0f : -1.0f) * m_shape.Normal(uPos(i), s(j)); },
                    [&](int i, int j) { return uv(i, j); }};
        AddGrid(mesh, na, nb, fns, reversed, pole);
    };
    auto other = [&](int i, int) { return glm::vec2(uTex(i), kOtherRow); };
    grid(nbBottom, sBottom, 0.0f, other, false, true);
    grid(
        nbWall, sWall, 0.0f,
        [&](int i, int j) { return glm::vec2(uTex(i), kWallTop * (sWall(j) - foot) / (length - foot)); },
        false, false);
    grid(nbInner, sInner, 1.0f, other, true, true);

    std::vector<glm::vec3> outerRim, innerRim;
    std::vector<glm::vec2> uvs;
    for (int i = na; i >= 0; --i) {
        outerRim.push_back(m_shape.Point(uPos(i), sWall(nbWall), 0.0f));
        innerRim.push_back(m_shape.Point(uPos(i), sInner(nbInner), 1.0f));
        uvs.push_back({uTex(i), kOtherRow});
    }
    AddBreakStrip(mesh, outerRim, innerRim, uvs);
    OrientOutwards(mesh);
    return mesh;
}

}  // namespace bake
