#include "tools/bake/Props.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "tools/bake/GltfWriter.h"
#include "tools/bake/Rng.h"

namespace bake {

namespace {

TemplateNode MakeNode(const std::string& name) {
    TemplateNode node;
    node.name = name;
    return node;
}

using glm::vec2;
using glm::vec3;

constexpr float kTwoPi = 6.28318530718f;

// A triangle wound so that its right-hand normal points along `outward`.
void Face(Mesh& m, uint32_t a, uint32_t b, uint32_t c, const vec3& outward) {
    const vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    if (glm::dot(n, outward) >= 0.0f)
        m.AddTriangle(a, b, c);
    else
        m.AddTriangle(a, c, b);
}

// A quad of four corners in order round its edge, with one normal (flat).
void FlatQuad(Mesh& m, const vec3 p[4], const vec2 uv[4], const vec3& normal) {
    uint32_t i[4];
    for (int k = 0; k < 4; ++k)
        i[k] = m.AddVertex(p[k], normal, uv[k]);
    Face(m, i[0], i[1], i[2], normal);
    Face(m, i[0], i[2], i[3], normal);
}

// A box with half sizes h about a centre, turned by q.
void Box(Mesh& m, const vec3& centre, const vec3& h, const glm::quat& q = glm::quat(1, 0, 0, 0)) {
    const vec3 axes[3] = {q * vec3(1, 0, 0), q * vec3(0, 1, 0), q * vec3(0, 0, 1)};
    for (int a = 0; a < 3; ++a) {
        for (int s = -1; s <= 1; s += 2) {
            const vec3 n = axes[a] * float(s);
            const vec3 u = axes[(a + 1) % 3] * h[(a + 1) % 3];
            const vec3 v = axes[(a + 2) % 3] * h[(a + 2) % 3];
            const vec3 c = centre + n * h[a];
            const vec3 p[4] = {c - u - v, c + u - v, c + u + v, c - u + v};
            const vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            FlatQuad(m, p, uv, n);
        }
    }
}

// A closed frustum along `axis` from `base` (radius r0) to base + axis * length (radius r1).
// One ring of a cap between the fractions f0 and f1 of its radius (f0 = 0: the fan round the centre).
void CapRing(Mesh& m, const vec3& centre, const vec3& normal, const vec3& d0, const vec3& d1, float radius,
             float f0, float f1, const vec2& c0, const vec2& c1) {
    auto uv = [](const vec2& c, float f) { return vec2(0.5f) + 0.5f * f * c; };
    const uint32_t a0 = m.AddVertex(centre + d0 * radius * f0, normal, uv(c0, f0));
    const uint32_t a1 = m.AddVertex(centre + d1 * radius * f0, normal, uv(c1, f0));
    const uint32_t b0 = m.AddVertex(centre + d0 * radius * f1, normal, uv(c0, f1));
    const uint32_t b1 = m.AddVertex(centre + d1 * radius * f1, normal, uv(c1, f1));
    Face(m, a0, b0, b1, normal);
    if (f0 > 0.0f)
        Face(m, a0, b1, a1, normal);
}

// A closed cone frustum. Its top cap is cut into topRings rings, so light that is worked out at the
// vertices (a pool of lamplight on a floor) still has vertices to land on; the base into baseRings.
void Frustum(Mesh& m, const vec3& base, const vec3& axis, float length, float r0, float r1, int segments,
             int topRings = 1, int baseRings = 1) {
    const vec3 w = glm::normalize(axis);
    const vec3 helper = std::fabs(w.y) < 0.9f ? vec3(0, 1, 0) : vec3(1, 0, 0);
    const vec3 u = glm::normalize(glm::cross(helper, w));
    const vec3 v = glm::cross(w, u);
    const vec3 top = base + w * length;
    const float slope = (r0 - r1) / length;
    for (int s = 0; s < segments; ++s) {
        const float a0 = kTwoPi * float(s) / float(segments), a1 = kTwoPi * float(s + 1) / float(segments);
        const vec3 d0 = u * std::cos(a0) + v * std::sin(a0), d1 = u * std::cos(a1) + v * std::sin(a1);
        const vec3 n0 = glm::normalize(d0 + w * slope), n1 = glm::normalize(d1 + w * slope);
        const float t0 = float(s) / float(segments), t1 = float(s + 1) / float(segments);
        const uint32_t i0 = m.AddVertex(base + d0 * r0, n0, {t0, 0});
        const uint32_t i1 = m.AddVertex(base + d1 * r0, n1, {t1, 0});
        const uint32_t i2 = m.AddVertex(top + d1 * r1, n1, {t1, 1});
        const uint32_t i3 = m.AddVertex(top + d0 * r1, n0, {t0, 1});
        const vec3 out = glm::normalize(d0 + d1);
        Face(m, i0, i1, i2, out);
        Face(m, i0, i2, i3, out);
        const vec2 c0(std::cos(a0), std::sin(a0)), c1(std::cos(a1), std::sin(a1));
        for (int r = 0; r < baseRings; ++r) {
            const float f0 = float(r) / float(baseRings), f1 = float(r + 1) / float(baseRings);
            CapRing(m, base, -w, d0, d1, r0, f0, f1, c0, c1);
        }
        for (int r = 0; r < topRings; ++r) {
            const float f0 = float(r) / float(topRings), f1 = float(r + 1) / float(topRings);
            CapRing(m, top, w, d0, d1, r1, f0, f1, c0, c1);
        }
    }
}

// --- The kiln ------------------------------------------------------------------------------------

// Outer line of the beehive: a straight, slightly leaning wall, then a dome closing to the chimney.
// The wall being straight, its rows are there only for the fire's light, which is worked out at the
// vertices: three carry it as well as seven did. The dome keeps 17, or the arch of the opening shows
// its corners.
struct KilnProfile {
    static constexpr int kWallPoints = 3;
    static constexpr int kDomePoints = 17;
    static constexpr int kPoints = kWallPoints + kDomePoints;
    vec2 points[kPoints];  // (radius, height)
    vec2 normals[kPoints];
    KilnProfile() {
        for (int i = 0; i < kWallPoints; ++i) {
            const float k = float(i) / float(kWallPoints);
            points[i] = {1.95f - 0.05f * k, 1.7f * k};
        }
        for (int i = 0; i < kDomePoints; ++i) {
            const float a = float(i) / float(kDomePoints - 1) * 1.32f;  // up to about 76 degrees
            points[kWallPoints + i] = {0.45f + 1.45f * std::cos(a), 1.7f + 2.05f * std::sin(a)};
        }
        for (int i = 0; i < kPoints; ++i) {
            const vec2 d = points[std::min(i + 1, kPoints - 1)] - points[std::max(i - 1, 0)];
            normals[i] = glm::normalize(vec2(d.y, -d.x));
        }
    }
};

// Round the Y axis at u (0 at the back, +Z; 0.5 at the front, -Z, towards the camera).
vec3 Around(float u) {
    return {-std::sin(kTwoPi * u), 0.0f, std::cos(kTwoPi * u)};
}

constexpr float kOpening = 0.19f;  // half the open front, as a share of the turn
constexpr float kWall = 0.32f;
// Segments round the shell: at 28 its curve inside and its outline look as they did at 56, and the
// frame of the fire, where the kiln fills the view, counts about 8 % fewer instructions.
constexpr int kShellSegments = 28;

// The brick shell without its front: outer face, inner face (its own mesh, sooty), and the cut
// edges of the opening and the bottom.
void KilnShell(Mesh& outer, Mesh& inner) {
    const KilnProfile prof;
    const float u0 = 0.5f + kOpening, u1 = 1.5f - kOpening;
    const int rows = KilnProfile::kPoints;
    auto at = [&](float u, int i, float depth) {
        const vec2 p = prof.points[i] - prof.normals[i] * depth;
        const vec3 out = Around(u);
        return vec3(out.x * p.x, p.y, out.z * p.x);
    };
    auto normal = [&](float u, int i) {
        const vec3 out = Around(u);
        return glm::normalize(vec3(out.x * prof.normals[i].x, prof.normals[i].y, out.z * prof.normals[i].x));
    };
    for (int pass = 0; pass < 2; ++pass) {
        Mesh& m = pass == 0 ? outer : inner;
        const float depth = pass == 0 ? 0.0f : kWall;
        const float side = pass == 0 ? 1.0f : -1.0f;
        const uint32_t first = uint32_t(m.positions.size());
        for (int s = 0; s <= kShellSegments; ++s) {
            const float u = u0 + (u1 - u0) * float(s) / float(kShellSegments);
            for (int i = 0; i < rows; ++i) {
                // Bricks: about 8 round per metre of circumference and 6 up per metre.
                const float radius = prof.points[i].x;
                m.AddVertex(at(u, i, depth), normal(u, i) * side,
                            {(u - u0) * kTwoPi * 1.9f / 2.0f, prof.points[i].y / 2.0f + 0.0f * radius});
            }
        }
        for (int s = 0; s < kShellSegments; ++s) {
            for (int i = 0; i + 1 < rows; ++i) {
                const uint32_t a = first + uint32_t(s * rows + i), b = a + uint32_t(rows);
                const vec3 out = normal(u0 + (u1 - u0) * (float(s) + 0.5f) / float(kShellSegments), i) * side;
                Face(m, a, b, b + 1, out);
                Face(m, a, b + 1, a + 1, out);
            }
        }
    }
    // The cut faces of the opening, and the foot of the wall.
    for (int e = 0; e < 2; ++e) {
        const float u = e == 0 ? u0 : u1;
        const vec3 tangent = glm::normalize(Around(u + 0.001f) - Around(u - 0.001f));
        const vec3 n = e == 0 ? -tangent : tangent;
        for (int i = 0; i + 1 < rows; ++i) {
            const vec3 p[4] = {at(u, i, 0), at(u, i + 1, 0), at(u, i + 1, kWall), at(u, i, kWall)};
            const float v0 = prof.points[i].y / 2.0f, v1 = prof.points[i + 1].y / 2.0f;
            const vec2 uv[4] = {{0, v0}, {0, v1}, {0.16f, v1}, {0.16f, v0}};
            FlatQuad(outer, p, uv, n);
        }
    }
    for (int s = 0; s < kShellSegments; ++s) {
        const float ua = u0 + (u1 - u0) * float(s) / float(kShellSegments);
        const float ub = u0 + (u1 - u0) * float(s + 1) / float(kShellSegments);
        const vec3 p[4] = {at(ua, 0, 0), at(ub, 0, 0), at(ub, 0, kWall), at(ua, 0, kWall)};
        const vec2 uv[4] = {{0, 0}, {0.3f, 0}, {0.3f, 0.16f}, {0, 0.16f}};
        FlatQuad(outer, p, uv, vec3(0, -1, 0));
    }
}

// Bricks in running bond with pale mortar; each brick its own shade of fired red-brown.
Image BrickImage(bool soot) {
    Image im{256, 256, std::vector<uint8_t>(256 * 256 * 4)};
    Rng rng(soot ? 91 : 57);
    float shade[8][8];
    for (auto& row : shade)
        for (float& s : row)
            s = float(rng.Range(0.78, 1.08));
    for (int y = 0; y < 256; ++y) {
        const int row = y / 32;
        for (int x = 0; x < 256; ++x) {
            const int shifted = (x + (row % 2) * 32) % 256;
            const int col = shifted / 64;
            const bool mortar = (y % 32) < 4 || (shifted % 64) < 4;
            const float grain =
                0.92f +
                0.08f * float(((uint32_t(x) * 73856093u) ^ (uint32_t(y) * 19349663u)) % 1000u) / 1000.0f;
            float r, g, b;
            if (mortar) {
                r = 0.72f, g = 0.68f, b = 0.6f;
            } else {
                const float s = shade[row][col];
                r = 0.66f * s, g = 0.33f * s, b = 0.22f * s;
            }
            // The inside is sooty, darker towards the top of each brick course.
            if (soot) {
                const float k = 0.35f + 0.15f * float(y % 32) / 32.0f;
                r *= k, g *= k, b *= k;
            }
            uint8_t* p = &im.rgba[size_t(y * 256 + x) * 4];
            p[0] = uint8_t(std::clamp(r * grain, 0.0f, 1.0f) * 255.0f);
            p[1] = uint8_t(std::clamp(g * grain, 0.0f, 1.0f) * 255.0f);
            p[2] = uint8_t(std::clamp(b * grain, 0.0f, 1.0f) * 255.0f);
            p[3] = 255;
        }
    }
    return im;
}

// Glowing coals: dark ash with orange-yellow hot spots.
Image EmberImage() {
    Image im{128, 128, std::vector<uint8_t>(128 * 128 * 4)};
    Rng rng(113);
    struct Spot {
        float x, y, r, heat;
    };
    std::vector<Spot> spots;
    for (int i = 0; i < 90; ++i)
        spots.push_back({float(rng.Range(0, 128)), float(rng.Range(0, 128)), float(rng.Range(3, 9)),
                         float(rng.Range(0.4, 1.0))});
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            float heat = 0.0f;
            for (const Spot& s : spots) {
                const float dx = std::fabs(float(x) - s.x), dy = std::fabs(float(y) - s.y);
                const float d = std::sqrt(std::min(dx, 128 - dx) * std::min(dx, 128 - dx) +
                                          std::min(dy, 128 - dy) * std::min(dy, 128 - dy));
                heat = std::max(heat, s.heat * std::clamp(1.0f - d / s.r, 0.0f, 1.0f));
            }
            uint8_t* p = &im.rgba[size_t(y * 128 + x) * 4];
            p[0] = uint8_t(std::clamp(0.12f + 1.1f * heat, 0.0f, 1.0f) * 255.0f);
            p[1] = uint8_t(std::clamp(0.09f + 0.75f * heat * heat, 0.0f, 1.0f) * 255.0f);
            p[2] = uint8_t(std::clamp(0.08f + 0.25f * heat * heat * heat, 0.0f, 1.0f) * 255.0f);
            p[3] = 255;
        }
    }
    return im;
}

// Worn flagstones.
Image StoneImage() {
    Image im{128, 128, std::vector<uint8_t>(128 * 128 * 4)};
    Rng rng(7);
    float shade[4][4];
    for (auto& row : shade)
        for (float& s : row)
            s = float(rng.Range(0.85, 1.05));
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const bool joint = (x % 32) < 2 || (y % 32) < 2;
            const float s = joint ? 0.55f : shade[y / 32][x / 32];
            const float grain = 0.93f + 0.07f * float(((x * 2654435761u) ^ (y * 40503u)) % 997) / 997.0f;
            uint8_t* p = &im.rgba[size_t(y * 128 + x) * 4];
            p[0] = uint8_t(0.56f * s * grain * 255.0f);
            p[1] = uint8_t(0.52f * s * grain * 255.0f);
            p[2] = uint8_t(0.48f * s * grain * 255.0f);
            p[3] = 255;
        }
    }
    return im;
}

int AddMaterial(Template& t, const std::string& name, const glm::vec4& color, int image = -1) {
    t.materials.push_back(TemplateMaterial{name, color, image});
    return int(t.materials.size() - 1);
}

int AddImage(Template& t, Image im, const std::string& file) {
    t.images.push_back(std::move(im));
    t.imageNames.push_back(file);
    return int(t.images.size() - 1);
}

// A child node of the root drawing one mesh.
int AddPiece(Template& t, const std::string& name, Mesh mesh, int material, int parent = 0) {
    t.meshes.push_back(TemplateMesh{name, std::move(mesh), material});
    TemplateNode node;
    node.name = name;
    node.mesh = int(t.meshes.size() - 1);
    t.nodes.push_back(node);
    const int index = int(t.nodes.size() - 1);
    t.nodes[size_t(parent)].children.push_back(index);
    return index;
}

}  // namespace

Template KilnTemplate() {
    Template t;
    t.name = "Kiln";
    t.nodes.push_back(MakeNode("Kiln"));
    const int bricks =
        AddMaterial(t, "Kiln_Brick", {1, 1, 1, 1}, AddImage(t, BrickImage(false), "Kiln_brick.png"));
    const int soot =
        AddMaterial(t, "Kiln_Soot", {1, 1, 1, 1}, AddImage(t, BrickImage(true), "Kiln_soot.png"));
    const int stone = AddMaterial(t, "Kiln_Stone", {1, 1, 1, 1}, AddImage(t, StoneImage(), "Kiln_stone.png"));
    const int embers =
        AddMaterial(t, "Kiln_Embers", {1, 1, 1, 1}, AddImage(t, EmberImage(), "Kiln_embers.png"));

    Mesh outer, inner;
    KilnShell(outer, inner);
    AddPiece(t, "Kiln_Shell", std::move(outer), bricks);
    AddPiece(t, "Kiln_Inside", std::move(inner), soot);

    // The floor: a stone slab the pot stands on (its top at y = 0), the embers ringed round the pot.
    // Its top is cut in rings for the fire's light; the camera never sees its underside.
    Mesh floor;
    Frustum(floor, vec3(0, -0.3f, 0), vec3(0, 1, 0), 0.3f, 2.3f, 2.25f, 48, 10, 1);
    for (vec2& uv : floor.uvs)
        uv *= 3.0f;
    AddPiece(t, "Kiln_Floor", std::move(floor), stone);
    Mesh coals;
    Rng rng(29);
    for (int i = 0; i < 26; ++i) {
        const float a = kTwoPi * (float(i) + float(rng.Range(-0.3, 0.3))) / 26.0f;
        if (std::fabs(std::fmod(a / kTwoPi + 0.5f, 1.0f) - 0.5f) > 0.5f - kOpening - 0.02f)
            continue;  // none in the open front, where the camera looks in
        const float r = 1.45f + float(rng.Range(-0.08, 0.08));
        const vec3 c = Around(a / kTwoPi) * r + vec3(0, 0.05f, 0);
        const glm::quat q = glm::angleAxis(float(rng.Range(0, 3.1)), vec3(0, 1, 0)) *
                            glm::angleAxis(float(rng.Range(-0.3, 0.3)), vec3(1, 0, 0));
        Box(coals, c,
            vec3(float(rng.Range(0.09, 0.16)), float(rng.Range(0.05, 0.09)), float(rng.Range(0.08, 0.14))),
            q);
    }
    AddPiece(t, "Kiln_Embers", std::move(coals), embers);

    // The chimney on the crown, its foot wide enough to close the crown's opening.
    Mesh chimney;
    Frustum(chimney, vec3(0, 3.3f, 0), vec3(0, 1, 0), 0.5f, 0.82f, 0.6f, 32);
    Frustum(chimney, vec3(0, 3.8f, 0), vec3(0, 1, 0), 0.75f, 0.56f, 0.5f, 32);
    AddPiece(t, "Kiln_Chimney", std::move(chimney), bricks);
    return t;
}

Template SprayGunTemplate() {
    Template t;
    t.name = "SprayGun";
    t.nodes.push_back(MakeNode("SprayGun"));
    // The model sits 1.6 units in front of the root (towards the camera), a little below, its nozzle
    // aiming at the root's position; it carries the gun's shake.
    TemplateNode model;
    model.name = "SprayGun_Model";
    model.position = vec3(0.0f, -0.2f, -1.6f);
    model.scale = vec3(1.2f);
    model.components = nlohmann::ordered_json::array({nlohmann::ordered_json{{"type", "SprayGun"}}});
    t.nodes.push_back(model);
    t.nodes[0].children.push_back(1);

    const int metal = AddMaterial(t, "SprayGun_Metal", {0.70f, 0.75f, 0.80f, 1});
    const int brass = AddMaterial(t, "SprayGun_Brass", {0.86f, 0.64f, 0.28f, 1});
    const int rubber = AddMaterial(t, "SprayGun_Grip", {0.13f, 0.13f, 0.16f, 1});
    const int paint = AddMaterial(t, "SprayGun_Paint", {0.96f, 0.47f, 0.20f, 1});

    Mesh body;
    Frustum(body, vec3(0, 0, -0.24f), vec3(0, 0, 1), 0.36f, 0.075f, 0.07f, 28);
    Frustum(body, vec3(0, 0.06f, -0.02f), vec3(0, 1, 0), 0.06f, 0.03f, 0.03f, 16);  // cup neck
    AddPiece(t, "SprayGun_Body", std::move(body), metal, 1);

    Mesh nozzle;
    Frustum(nozzle, vec3(0, 0, 0.12f), vec3(0, 0, 1), 0.1f, 0.068f, 0.032f, 24);
    Frustum(nozzle, vec3(0, 0, 0.22f), vec3(0, 0, 1), 0.03f, 0.045f, 0.045f, 20);
    Box(nozzle, vec3(0.0f, 0.0f, 0.235f), vec3(0.075f, 0.014f, 0.014f));  // the air cap's horns
    AddPiece(t, "SprayGun_Nozzle", std::move(nozzle), brass, 1);

    Mesh grip;
    const glm::quat lean = glm::angleAxis(0.28f, vec3(1, 0, 0));
    Box(grip, vec3(0, -0.17f, -0.19f), vec3(0.035f, 0.15f, 0.048f), lean);
    Box(grip, vec3(0, -0.1f, -0.05f), vec3(0.012f, 0.07f, 0.012f),
        glm::angleAxis(-0.2f, vec3(1, 0, 0)));                                               // trigger
    Frustum(grip, vec3(0, -0.33f, -0.24f), vec3(0, -1, -0.25f), 0.07f, 0.022f, 0.022f, 12);  // hose fitting
    AddPiece(t, "SprayGun_Grip", std::move(grip), rubber, 1);

    Mesh cup;
    Frustum(cup, vec3(0, 0.11f, -0.02f), vec3(0, 1, 0), 0.22f, 0.085f, 0.1f, 28);
    AddPiece(t, "SprayGun_Cup", std::move(cup), paint, 1);
    Mesh lid;
    Frustum(lid, vec3(0, 0.33f, -0.02f), vec3(0, 1, 0), 0.03f, 0.105f, 0.09f, 28);
    AddPiece(t, "SprayGun_Lid", std::move(lid), metal, 1);
    return t;
}

bool WriteProps(const std::filesystem::path& folder) {
    return WriteGltf(KilnTemplate(), folder) && WriteGltf(SprayGunTemplate(), folder);
}

}  // namespace bake
