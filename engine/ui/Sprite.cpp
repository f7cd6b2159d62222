/*
 * Ties a rectangle of a texture, in pixels, to a border and a name, and turns places within that
 * rectangle into texture coordinates. Loading by path goes through Resources with a loader that
 * wraps the whole PNG as one sprite, and gives null where there is no file or no texture.
 */
#include "engine/ui/Sprite.h"

#include "engine/core/AssetPaths.h"
#include "engine/object/Resources.h"
#include "engine/render/ShownOutline.h"
#include "engine/render/Texture.h"

namespace engine::ui {

Sprite::Sprite(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vec4& border, std::string name)
    : m_texture(std::move(texture)), m_rect(rect), m_border(border), m_name(std::move(name)) {}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture2D> texture, const Vec4& border) {
    if (!texture)
        return nullptr;
    Rect rect(0.0f, 0.0f, float(texture->Width()), float(texture->Height()));
    // Read before the pointer is moved into the new sprite below.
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
    // Comes first so that Resources has the loader by the time it is asked for a Sprite.
    RegisterLoader();
    return Resources::Load<Sprite>(path);
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path, const Vec4& border) {
    std::shared_ptr<Sprite> plain = Load(path);
    if (!plain)
        return nullptr;
    // A separate sprite sharing the texture, so the one Resources returned keeps its own border.
    return std::make_shared<Sprite>(plain->m_texture, plain->m_rect, border, plain->m_name);
}

Vec2 Sprite::UvMin() const {
    return Uv(Vec2(0.0f));
}
Vec2 Sprite::UvMax() const {
    return Uv(Vec2(1.0f));
}

// With a rect at x 32, 64 wide, in a texture 256 wide, fraction 0.5 gives (32 + 32) / 256 = 0.25.
// Without a usable size the fraction comes back unchanged, which avoids dividing by zero.
Vec2 Sprite::Uv(const Vec2& fraction) const {
    if (!m_texture || m_texture->Width() <= 0 || m_texture->Height() <= 0)
        return fraction;
    Vec2 size{float(m_texture->Width()), float(m_texture->Height())};
    Vec2 pixel = Vec2(m_rect.x, m_rect.y) + fraction * Vec2(m_rect.width, m_rect.height);
    return pixel / size;
}

const std::vector<Vec2>& Sprite::Outline() const {
    if (!m_outlineKnown && m_texture) {
        m_outline = ShownOutline(*m_texture, static_cast<int>(m_rect.x), static_cast<int>(m_rect.y),
                                 static_cast<int>(m_rect.width), static_cast<int>(m_rect.height));
    }
    // Set even without a texture, so the answer, empty or not, is settled by the first call.
    m_outlineKnown = true;
    return m_outline;
}

}  // namespace engine::ui
