/*
 * Draws a template to PNG with a small software rasteriser, either as a thumbnail of the finished
 * pot or as three panels side by side: assembled, loose and finished. Both writers walk the nodes,
 * choose what to show by node name and group, and collect draws with world matrices. Render then
 * projects each list into its panel, with a depth buffer deciding which surface shows. That buffer
 * must be filled with the largest float beforehand; the thumbnail also reads it afterwards to tell
 * pot from background.
 */
#include "tools/bake/Preview.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

#include "tools/bake/PngFile.h"

namespace bake {

namespace {

constexpr int kPanelW = 360, kPanelH = 520;

// One mesh to render. The pointers refer into the template, which must stay alive and unchanged
// until Render returns.
struct Draw {
    const Mesh* mesh;
    glm::mat4 world;
    glm::vec3 color;
    const Image* texture;  // sampled with the mesh's uvs, or none
};

// The picture and one depth per pixel, both row by row from the top. A depth still at the largest
// float means nothing was drawn there.
struct Canvas {
    Image image;
    std::vector<float> depth;
};

// Nearest texel: u repeats, v is clamped and flipped because image rows run downwards. In a 512 x
// 256 image, uv (1.25, 0.75) reads column 128, row 64.
glm::vec3 Sample(const Image& im, glm::vec2 uv) {
    const int x = std::clamp(int(std::floor((uv.x - std::floor(uv.x)) * im.width)), 0, im.width - 1);
    const int y =
        std::clamp(int(std::floor((1.0f - std::clamp(uv.y, 0.0f, 1.0f)) * im.height)), 0, im.height - 1);
    const uint8_t* p = &im.rgba[size_t(y * im.width + x) * 4];
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

glm::mat4 WorldOf(const Template& t, int node, const std::vector<int>& parent) {
    glm::mat4 m(1.0f);
    // Climbs from the node to the root. Each parent's matrix goes on the left, so a point passes
    // through the node's own transform first and the root's last.
    for (int n = node; n >= 0; n = parent[n]) {
        const TemplateNode& tn = t.nodes[n];
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), tn.position) * glm::mat4_cast(tn.rotation) *
                                glm::scale(glm::mat4(1.0f), tn.scale);
        m = local * m;
    }
    return m;
}

void Render(Canvas& c, int panel, const std::vector<Draw>& draws) {
    // Camera in front of the pot (-Z), a little above, looking along +Z and slightly down.
    const glm::vec3 eye(0, 2.6f, -9.0f), target(0, 1.1f, 0);
    const glm::vec3 fwd = glm::normalize(target - eye);
    // Up cross forward gives +X for a camera looking along +Z, so +X is on the right, as in the
    // engine's left-handed space.
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), fwd));
    const glm::vec3 up = glm::cross(fwd, right);
    const glm::vec3 light = glm::normalize(glm::vec3(-0.5f, 0.8f, -0.6f));
    auto view = [&](const glm::vec3& p) {
        const glm::vec3 r = p - eye;
        return glm::vec3(glm::dot(r, right), glm::dot(r, up), glm::dot(r, fwd));
    };
    // Fit the panel to what is drawn.
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    for (const Draw& d : draws)
        for (const auto& p : d.mesh->positions) {
            const glm::vec3 v = view(glm::vec3(d.world * glm::vec4(p, 1)));
            for (int k = 0; k < 2; ++k) {
                // Measured after the division by depth, so the fit includes perspective. It relies
                // on the drawn points being in front of the camera.
                lo[k] = std::min(lo[k], v[k] / v.z);
                hi[k] = std::max(hi[k], v[k] / v.z);
            }
        }
    // The tighter side decides, and 0.9 leaves a margin. A view 0.4 wide and 0.5 high gives
    // min(900, 1040) x 0.9 = 810 pixels per unit.
    const float scale = 0.9f * std::min(kPanelW / (hi[0] - lo[0]), kPanelH / (hi[1] - lo[1]));
    const float cx = 0.5f * (lo[0] + hi[0]), cy = 0.5f * (lo[1] + hi[1]);
    const int x0 = panel * kPanelW;
    for (const Draw& d : draws) {
        const Mesh& m = *d.mesh;
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            glm::vec3 w[3], s[3];
            glm::vec2 uv[3];
            glm::vec3 nv[3];
            for (int k = 0; k < 3; ++k) {
                const uint32_t i = m.indices[t + k];
                w[k] = glm::vec3(d.world * glm::vec4(m.positions[i], 1));
                const glm::vec3 v = view(w[k]);
                // y is subtracted because rows count downwards; z keeps the distance along the
                // view direction for the depth test.
                s[k] = {x0 + kPanelW * 0.5f + (v.x / v.z - cx) * scale,
                        kPanelH * 0.5f - (v.y / v.z - cy) * scale, v.z};
                uv[k] = m.uvs[i];
                // w = 0 keeps the node's translation out of the normal. Any scale left in its
                // length is removed when it is normalised per pixel.
                nv[k] = glm::vec3(d.world * glm::vec4(m.normals[i], 0));
            }
            // Twice the signed area on screen. The weights below are divided by it with its sign,
            // so both windings are filled and hidden faces are left to the depth test.
            const float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
            if (std::fabs(area) < 1e-9f)
                continue;
            // The box is clipped to this panel, so a triangle cannot spill into its neighbour.
            const int bx0 = std::max(x0, int(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
            const int bx1 = std::min(x0 + kPanelW - 1, int(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
            const int by0 = std::max(0, int(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
            const int by1 = std::min(kPanelH - 1, int(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
            for (int y = by0; y <= by1; ++y)
                for (int x = bx0; x <= bx1; ++x) {
                    const float px = x + 0.5f, py = y + 0.5f;
                    // Weights of the three corners at the pixel's centre. They add up to 1, and a
                    // negative one means the centre lies outside the triangle.
                    const float b0 = ((s[1].x - px) * (s[2].y - py) - (s[2].x - px) * (s[1].y - py)) / area;
                    const float b1 = ((s[2].x - px) * (s[0].y - py) - (s[0].x - px) * (s[2].y - py)) / area;
                    const float b2 = 1 - b0 - b1;
                    if (b0 < 0 || b1 < 0 || b2 < 0)
                        continue;
                    const float z = b0 * s[0].z + b1 * s[1].z + b2 * s[2].z;
                    float& depth = c.depth[size_t(y) * c.image.width + x];
                    // The nearer surface wins; at equal depth the one drawn first stays.
                    if (z >= depth)
                        continue;
                    depth = z;
                    glm::vec3 col = d.color;
                    if (d.texture)
                        col *= Sample(*d.texture, b0 * uv[0] + b1 * uv[1] + b2 * uv[2]);
                    const glm::vec3 n = glm::normalize(b0 * nv[0] + b1 * nv[1] + b2 * nv[2]);
                    // A face turned away from the light keeps 35 % of its colour, one facing it
                    // directly gets 100 %.
                    col *= 0.35f + 0.65f * std::max(0.0f, glm::dot(n, light));
                    uint8_t* p = &c.image.rgba[(size_t(y) * c.image.width + x) * 4];
                    // Alpha is not written here: the preview fills it beforehand and the thumbnail
                    // derives it from coverage.
                    p[0] = uint8_t(std::clamp(col.r, 0.0f, 1.0f) * 255);
                    p[1] = uint8_t(std::clamp(col.g, 0.0f, 1.0f) * 255);
                    p[2] = uint8_t(std::clamp(col.b, 0.0f, 1.0f) * 255);
                }
        }
    }
}

// Inverts the child lists. A node that is nobody's child keeps -1, which ends the climb in
// WorldOf.
std::vector<int> ParentsOf(const Template& t) {
    std::vector<int> parent(t.nodes.size(), -1);
    for (size_t n = 0; n < t.nodes.size(); ++n)
        for (int ch : t.nodes[n].children)
            parent[ch] = int(n);
    return parent;
}

bool WritePng(const Image& image, const std::filesystem::path& file) {
    const std::vector<uint8_t> png = EncodePng(image);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return bool(out);
}

}  // namespace

bool WriteThumbnail(const Template& t, const std::filesystem::path& file) {
    // The finished pot alone on a clear panel, then halved onto a square (each pixel the mean of
    // the 2 x 2 it covers, its opacity the share of them the pot covers, so the outline is smooth).
    Canvas c;
    c.image = {kPanelW, kPanelH, std::vector<uint8_t>(size_t(kPanelW) * kPanelH * 4, 0)};
    c.depth.assign(size_t(kPanelW) * kPanelH, std::numeric_limits<float>::max());
    const std::vector<int> parent = ParentsOf(t);
    std::vector<Draw> finished;
    for (size_t n = 0; n < t.nodes.size(); ++n) {
        const TemplateNode& node = t.nodes[n];
        // The name AddCopy gives the finished pot of the assembled copy; the loose copy has one
        // too, called Parts_Final.
        if (node.mesh >= 0 && node.name == "Pot_Final")
            finished.push_back(
                {&t.meshes[node.mesh].mesh, WorldOf(t, int(n), parent), glm::vec3(1.0f), &t.images[1]});
    }
    // Nothing has been written at this point, so an existing file stays untouched.
    if (finished.empty())
        return false;
    Render(c, 0, finished);
    constexpr int kSide = kPanelH / 2;
    // With these sizes the square is 260 pixels wide and kLeft is 80, so the panel fills columns
    // 40 to 219.
    constexpr int kLeft = (kPanelH - kPanelW) / 2;  // the panel sits in the middle of the square
    Image out{kSide, kSide, std::vector<uint8_t>(size_t(kSide) * kSide * 4, 0)};
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            int covered = 0;
            glm::vec3 sum(0.0f);
            for (int k = 0; k < 4; ++k) {
                // k runs over the 2 x 2 block: its low bit steps right, its high bit steps down.
                // Only sx can leave the panel, and it has to be checked before it is used as an
                // index.
                const int sx = 2 * x + (k & 1) - kLeft, sy = 2 * y + (k >> 1);
                if (sx < 0 || sx >= kPanelW ||
                    c.depth[size_t(sy) * kPanelW + sx] == std::numeric_limits<float>::max())
                    continue;
                const uint8_t* p = &c.image.rgba[(size_t(sy) * kPanelW + sx) * 4];
                sum += glm::vec3(p[0], p[1], p[2]);
                ++covered;
            }
            if (covered == 0)
                continue;
            uint8_t* q = &out.rgba[(size_t(y) * kSide + x) * 4];
            // Divided by the covered pixels only, so the empty background does not darken the
            // outline.
            for (int i = 0; i < 3; ++i)
                q[i] = uint8_t(std::lround(sum[i] / float(covered)));
            // One to four covered pixels give an opacity of 63, 127, 191 or 255.
            q[3] = uint8_t(covered * 255 / 4);
        }
    return WritePng(out, file);
}

bool WritePreview(const Template& t, const std::filesystem::path& file) {
    Canvas c;
    c.image = {kPanelW * 3, kPanelH, std::vector<uint8_t>(size_t(kPanelW) * 3 * kPanelH * 4)};
    // An opaque background colour, which stays wherever no triangle lands.
    for (size_t i = 0; i < c.image.rgba.size(); i += 4) {
        c.image.rgba[i] = 236, c.image.rgba[i + 1] = 228, c.image.rgba[i + 2] = 214,
        c.image.rgba[i + 3] = 255;
    }
    c.depth.assign(size_t(c.image.width) * kPanelH, std::numeric_limits<float>::max());

    const std::vector<int> parent = ParentsOf(t);
    const glm::vec4 clay = t.materials[0].color;
    std::vector<Draw> assembled, loose, finished;
    for (size_t n = 0; n < t.nodes.size(); ++n) {
        const TemplateNode& node = t.nodes[n];
        if (node.mesh < 0)
            continue;
        const Mesh* mesh = &t.meshes[node.mesh].mesh;
        const glm::mat4 world = WorldOf(t, int(n), parent);
        // True only when the name starts with Pot_, so nodes of the loose copy, which start with
        // Parts_, do not match.
        const bool inPot = node.name.rfind("Pot_", 0) == 0;
        // Stays -1 for nodes without an ObjectPart, such as the base, which keeps them out of the
        // shard branches below.
        int group = -1;
        for (const auto& comp : node.components)
            if (comp["type"] == "ObjectPart")
                group = comp["m_groupID"].get<int>();
        if (node.name == "Pot_Final")
            finished.push_back({mesh, world, glm::vec3(1.0f), &t.images[1]});
        else if (inPot && group >= 0) {
            // Each group its own tint, each shard a slightly different shade, so the seams show.
            const float k = 0.7f + 0.3f * float((n * 7) % 5) / 4.0f;
            // Each channel stays between 0.5 and 1, and the offsets spread the three sines about a
            // third of a turn apart.
            const glm::vec3 tint = glm::vec3(0.75f + 0.25f * std::sin(group * 1.9f),
                                             0.75f + 0.25f * std::sin(group * 1.9f + 2.1f),
                                             0.75f + 0.25f * std::sin(group * 1.9f + 4.2f));
            // The factor 1.25 makes up for some of the darkening by tint and shade; Render clamps
            // what goes above 1.
            assembled.push_back({mesh, world, glm::vec3(clay) * tint * k * 1.25f, nullptr});
        } else if (node.name == "Pot_Base") {
            assembled.push_back({mesh, world, glm::vec3(clay) * 0.8f, nullptr});
            // The assembled copy's base is drawn again here, so the loose shards are seen around
            // the pot they belong to.
            loose.push_back({mesh, world, glm::vec3(clay) * 0.8f, nullptr});
        } else if (!inPot && group == 0) {
            loose.push_back({mesh, world, glm::vec3(clay), &t.images[0]});
        }
    }
    // Each call fits the view to its own list, so the pot can differ in size from panel to panel.
    Render(c, 0, assembled);
    Render(c, 1, loose);
    Render(c, 2, finished);
    return WritePng(c.image, file);
}

}  // namespace bake
