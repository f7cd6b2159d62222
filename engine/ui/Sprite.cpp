#include "engine/ui/Sprite.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/AssetPaths.h"
#include "engine/object/Resources.h"
#include "engine/render/Texture.h"

namespace engine::ui {

Sprite::Sprite(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vec4& border, std::string name)
    : m_texture(std::move(texture)), m_rect(rect), m_border(border), m_name(std::move(name)) {}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture2D> texture, const Vec4& border) {
    if (!texture)
        return nullptr;
    Rect rect(0.0f, 0.0f, float(texture->Width()), float(texture->Height()));
    std::string name = texture->Name();
    return std::make_shared<Sprite>(std::move(texture), rect, border, name);
}

void Sprite::RegisterLoader() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    Resources::RegisterLoader<Sprite>([](const std::string& p) -> std::shared_ptr<Sprite> {
        auto file = AssetPaths::Find(p + ".png");
        if (!file)
            return nullptr;
        auto texture = Texture2D::OpenPNG(*file);
        if (texture)
            texture->SetName(p);
        return FromTexture(texture);
    });
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path) {
    RegisterLoader();
    return Resources::Load<Sprite>(path);
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path, const Vec4& border) {
    std::shared_ptr<Sprite> plain = Load(path);
    if (!plain)
        return nullptr;
    return std::make_shared<Sprite>(plain->m_texture, plain->m_rect, border, plain->m_name);
}

Vec2 Sprite::UvMin() const {
    return Uv(Vec2(0.0f));
}
Vec2 Sprite::UvMax() const {
    return Uv(Vec2(1.0f));
}

Vec2 Sprite::Uv(const Vec2& fraction) const {
    if (!m_texture || m_texture->Width() <= 0 || m_texture->Height() <= 0)
        return fraction;
    Vec2 size{float(m_texture->Width()), float(m_texture->Height())};
    Vec2 pixel = Vec2(m_rect.x, m_rect.y) + fraction * Vec2(m_rect.width, m_rect.height);
    return pixel / size;
}

namespace {

// The convex polygon cut from `polygon` by the half-plane dot(normal, p) <= limit.
std::vector<Vec2> Cut(const std::vector<Vec2>& polygon, const Vec2& normal, float limit) {
    std::vector<Vec2> out;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vec2& a = polygon[i];
        const Vec2& b = polygon[(i + 1) % polygon.size()];
        const float da = glm::dot(normal, a) - limit, db = glm::dot(normal, b) - limit;
        if (da <= 0.0f)
            out.push_back(a);
        if ((da < 0.0f && db > 0.0f) || (da > 0.0f && db < 0.0f))
            out.push_back(a + (b - a) * (da / (da - db)));
    }
    return out;
}

float Area(const std::vector<Vec2>& polygon) {
    float twice = 0.0f;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vec2& a = polygon[i];
        const Vec2& b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return 0.5f * twice;
}

}  // namespace

const std::vector<Vec2>& Sprite::Outline() const {
    if (m_outlineKnown)
        return m_outline;
    m_outlineKnown = true;
    const int x0 = static_cast<int>(m_rect.x), y0 = static_cast<int>(m_rect.y);
    const int w = static_cast<int>(m_rect.width), h = static_cast<int>(m_rect.height);
    if (!m_texture || w < 4 || h < 4 || x0 < 0 || y0 < 0 || x0 + w > m_texture->Width() ||
        y0 + h > m_texture->Height())
        return m_outline;
    // How far the texels with any alpha reach along each of eight directions (the corners of
    // their squares), a texel more for filtering.
    const Vec2 directions[8] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    float reach[8];
    std::fill(std::begin(reach), std::end(reach), -std::numeric_limits<float>::infinity());
    const std::vector<uint8_t>& pixels = m_texture->Pixels();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (pixels[(static_cast<size_t>(y0 + y) * m_texture->Width() + x0 + x) * 4 + 3] == 0)
                continue;
            for (int k = 0; k < 8; ++k) {
                const Vec2& d = directions[k];
                reach[k] = std::max(
                    reach[k], d.x * (d.x > 0 ? x + 1.0f : float(x)) + d.y * (d.y > 0 ? y + 1.0f : float(y)));
            }
        }
    }
    if (reach[0] == -std::numeric_limits<float>::infinity())
        return m_outline;  // nothing shows: the rectangle is drawn, as for any sprite
    std::vector<Vec2> polygon = {{0, 0}, {float(w), 0}, {float(w), float(h)}, {0, float(h)}};
    for (int k = 0; k < 8; ++k) {
        const Vec2& d = directions[k];
        polygon = Cut(polygon, d, reach[k] + glm::length(d));
    }
    if (polygon.size() < 3 || Area(polygon) > 0.9f * float(w) * float(h))
        return m_outline;
    for (const Vec2& p : polygon)
        m_outline.push_back(p / Vec2(float(w), float(h)));
    return m_outline;
}

}  // namespace engine::ui
