/*
 * Supplies the sprite sheet for rich text, read from a JSON description with its picture or
 * painted in code. Default() tries the file first, falls back to Generate(), and keeps the result
 * in one static slot until ResetDefault() empties it. The painted version composes each icon from
 * simple shape tests, layered back to front by Paint(). Both routes end in the same form, a
 * texture plus pixel rectangles indexed by sprite number, which the texture coordinate and aspect
 * queries read.
 */
#include "engine/ui/RichSpriteSheet.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine::ui {

namespace {

std::shared_ptr<RichSpriteSheet>& Shared() {
    static std::shared_ptr<RichSpriteSheet> sheet;
    return sheet;
}

using Shape = std::function<bool(Vec2)>;  // inside test, cell coordinates -1..1, y up

// Paints a shape into a cell with 4 x 4 supersampling, over what is there.
void Paint(Texture2D& tex, int cellX, int size, const Shape& inside, Color32 color) {
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    // Samples sit at the centres of a 4 x 4 grid inside the pixel: in a 64-pixel
                    // cell the first is at 0.125 / 64 * 2 - 1, about -0.996, and the last mirrors
                    // it at 0.996.
                    Vec2 p((x + (sx + 0.5f) / 4.0f) / size * 2.0f - 1.0f,
                           (y + (sy + 0.5f) / 4.0f) / size * 2.0f - 1.0f);
                    hits += inside(p) ? 1 : 0;
                }
            }
            if (hits == 0)
                continue;
            // Coverage times opacity: 8 of 16 samples inside an opaque shape give 0.5.
            float a = hits / 16.0f * (color.a / 255.0f);
            Color32 under = tex.GetPixel(cellX + x, y);
            float ua = under.a / 255.0f;
            float outA = a + ua * (1.0f - a);
            auto mix = [&](uint8_t c, uint8_t u) {
                // Dividing by the resulting alpha keeps colours unpremultiplied. Over a fully
                // transparent pixel the shape's own colour comes out unchanged, so the white
                // background leaves no pale fringe on soft edges. The small floor prevents a
                // division by zero.
                return uint8_t(std::lround((c * a + u * ua * (1.0f - a)) / std::max(outA, 1e-6f)));
            };
            tex.SetPixel(cellX + x, y,
                         Color32{mix(color.r, under.r), mix(color.g, under.g), mix(color.b, under.b),
                                 uint8_t(std::lround(outA * 255.0f))});
        }
    }
}

Shape Disc(Vec2 c, float r) {
    return [=](Vec2 p) { return glm::dot(p - c, p - c) <= r * r; };
}

Shape Ring(Vec2 c, float inner, float outer) {
    return [=](Vec2 p) {
        float d = glm::dot(p - c, p - c);
        return d <= outer * outer && d >= inner * inner;
    };
}

Shape RoundedBox(Vec2 half, float radius) {
    return [=](Vec2 p) {
        // Measures from an inner box shrunk by the radius, which rounds the corners. With half
        // size (0.86, 0.62) and radius 0.22, the corner point gives q = (0.22, 0.22), length about
        // 0.31, and falls outside.
        Vec2 q = glm::abs(p) - (half - Vec2(radius));
        Vec2 outside = glm::max(q, Vec2(0.0f));
        return glm::length(outside) + std::min(std::max(q.x, q.y), 0.0f) <= radius;
    };
}

Shape Polygon(std::vector<Vec2> points) {
    return [pts = std::move(points)](Vec2 p) {
        bool in = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            // Even-odd rule: each edge crossed to the right of the point flips the result. The
            // first condition skips horizontal edges, so the division never sees a zero height,
            // and it counts a vertex shared by two edges consistently.
            if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
                p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x) {
                in = !in;
            }
        }
        return in;
    };
}

std::vector<Vec2> StarPoints(float outer, float inner, Vec2 centre) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i) {
        // Starts straight up and turns 36 degrees a step, with even points on the outer radius and
        // odd ones on the inner.
        float angle = 1.5707963f + i * 0.62831853f;
        float r = (i % 2 == 0) ? outer : inner;
        pts.push_back(centre + Vec2(std::cos(angle), std::sin(angle)) * r);
    }
    return pts;
}

void DrawCoin(Texture2D& t, int x, int s) {
    // Later layers cover earlier ones, so the order runs from the rim to the highlight.
    Paint(t, x, s, Disc(Vec2(0.0f, -0.04f), 0.9f), Color32{176, 112, 18, 255});  // shadow edge
    Paint(t, x, s, Disc(Vec2(0.0f), 0.88f), Color32{236, 164, 32, 255});
    Paint(t, x, s, Disc(Vec2(0.0f), 0.72f), Color32{255, 206, 64, 255});
    Paint(t, x, s, Ring(Vec2(0.0f), 0.56f, 0.64f), Color32{222, 150, 28, 255});
    Paint(t, x, s, Disc(Vec2(-0.3f, 0.32f), 0.14f), Color32{255, 244, 190, 220});
}

void DrawVideo(Texture2D& t, int x, int s) {
    Paint(t, x, s, RoundedBox(Vec2(0.86f, 0.62f), 0.22f), Color32{46, 112, 214, 255});
    Paint(t, x, s, Polygon({{-0.26f, -0.36f}, {-0.26f, 0.36f}, {0.38f, 0.0f}}), Color32{255, 255, 255, 255});
}

void DrawStar(Texture2D& t, int x, int s, bool filled) {
    Color32 edge = filled ? Color32{214, 140, 20, 255} : Color32{30, 30, 36, 255};
    Color32 body = filled ? Color32{255, 212, 52, 255} : Color32{64, 64, 74, 255};
    // The larger star goes first and stays visible as an outline around the smaller one.
    Paint(t, x, s, Polygon(StarPoints(0.95f, 0.42f, Vec2(0.0f, -0.04f))), edge);
    Paint(t, x, s, Polygon(StarPoints(0.78f, 0.34f, Vec2(0.0f, -0.02f))), body);
}

}  // namespace

std::shared_ptr<RichSpriteSheet> RichSpriteSheet::Default() {
    auto& sheet = Shared();
    if (sheet)
        return sheet;
    if (auto json = AssetPaths::Find("Sprites/rich_sheet.json"))
        sheet = FromFile(*json);
    if (!sheet)
        sheet = Generate();
    return sheet;
}

void RichSpriteSheet::ResetDefault() {
    // Releases only the shared slot; code that holds the sheet keeps it alive, and the next
    // Default() call builds a new one.
    Shared().reset();
}

std::shared_ptr<RichSpriteSheet> RichSpriteSheet::FromFile(const std::filesystem::path& jsonPath) {
    auto refuse = [&](const std::string& why) {
        Log::System(LogLevel::Warning,
                    fmt::format("Rich text sprite sheet {} refused: {}", jsonPath.string(), why));
        return std::shared_ptr<RichSpriteSheet>();
    };
    std::ifstream in(jsonPath);
    // With exceptions turned off, malformed or empty input yields a discarded value, which the
    // next check catches.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return refuse("not a JSON object");
    std::string image = doc.value("image", std::string());
    // The picture must sit beside its description.
    if (image.empty() || std::filesystem::path(image).filename() != std::filesystem::path(image)) {
        return refuse("no plain image file name");
    }
    auto texture = Texture2D::LoadPNG(jsonPath.parent_path() / image);
    if (!texture)
        return refuse("image " + image + " unreadable");
    // A missing origin means top-left; a value other than "top-left" is read as bottom-left.
    bool topLeft = doc.value("origin", std::string("top-left")) == "top-left";
    auto sheet = std::make_shared<RichSpriteSheet>();
    sheet->m_texture = texture;
    const auto& sprites = doc.value("sprites", nlohmann::json::array());
    if (!sprites.is_array())
        return refuse("no sprite list");
    for (const auto& s : sprites) {
        if (!s.is_object())
            continue;
        int index = s.value("index", -1);
        float x = s.value("x", 0.0f), y = s.value("y", 0.0f);
        float w = s.value("width", 0.0f), h = s.value("height", 0.0f);
        // Rectangles must lie wholly inside the picture. The upper bound on the index also limits
        // how far the list below can grow. A bad entry is dropped without losing the rest of the
        // sheet.
        if (index < 0 || index > 255 || w <= 0.0f || h <= 0.0f || x < 0.0f || y < 0.0f ||
            x + w > texture->Width() || y + h > texture->Height()) {
            Log::System(LogLevel::Warning,
                        fmt::format("Rich text sprite sheet {}: sprite entry skipped", jsonPath.string()));
            continue;
        }
        // Entries may come in any order and leave gaps: index 5 alone makes six slots, and Has()
        // accepts a slot only when its width is above zero. A repeated index replaces the earlier
        // rectangle.
        if (int(sheet->m_rects.size()) <= index)
            sheet->m_rects.resize(index + 1);
        // Flips to a bottom-left origin: in a 256-high picture, a 64-high sprite at y = 0 from the
        // top lands at 192.
        sheet->m_rects[index] = Rect(x, topLeft ? texture->Height() - y - h : y, w, h);
    }
    if (sheet->m_rects.empty())
        return refuse("no usable sprites");
    return sheet;
}

std::shared_ptr<RichSpriteSheet> RichSpriteSheet::Generate(int cell) {
    auto sheet = std::make_shared<RichSpriteSheet>();
    sheet->m_generated = true;
    sheet->m_texture = std::make_shared<Texture2D>(cell * 4, cell, Color32{255, 255, 255, 0});
    sheet->m_texture->SetName("RichSpriteSheet (built-in)");
    sheet->m_texture->SetWrap(WrapMode::Clamp);
    Texture2D& t = *sheet->m_texture;
    DrawCoin(t, kCoin * cell, cell);
    DrawVideo(t, kVideo * cell, cell);
    DrawStar(t, kStar * cell, cell, true);
    DrawStar(t, kBlackStar * cell, cell, false);
    // The rectangles are added in the order of the sprite constants, so index and cell position
    // must agree: with 64-pixel cells, kStar (2) starts at x = 128.
    for (int i = 0; i < 4; ++i)
        sheet->m_rects.push_back(Rect(float(i * cell), 0.0f, float(cell), float(cell)));
    return sheet;
}

Vec2 RichSpriteSheet::UvMin(int index) const {
    // An unknown index gives zero here and in UvMax(), so the area between the two is empty.
    if (!Has(index))
        return Vec2(0.0f);
    const Rect& r = m_rects[index];
    return Vec2(r.x / m_texture->Width(), r.y / m_texture->Height());
}

Vec2 RichSpriteSheet::UvMax(int index) const {
    if (!Has(index))
        return Vec2(0.0f);
    const Rect& r = m_rects[index];
    return Vec2((r.x + r.width) / m_texture->Width(), (r.y + r.height) / m_texture->Height());
}

float RichSpriteSheet::Aspect(int index) const {
    if (!Has(index))
        return 1.0f;
    return m_rects[index].width / m_rects[index].height;
}

}  // namespace engine::ui
