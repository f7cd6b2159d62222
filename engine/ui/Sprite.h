#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/Rect.h"

namespace engine {
class Texture2D;
}

namespace engine::ui {

// A rectangle of a texture, in pixels from its bottom-left corner, with an optional nine-slice border
// (left, bottom, right, top, in pixels).
class Sprite {
  public:
    Sprite(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vec4& border = Vec4(0.0f),
           std::string name = {});

    // The whole texture as one sprite.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture2D> texture,
                                               const Vec4& border = Vec4(0.0f));
    // A PNG asset by path without extension ("Sprites/coin"); none when it is missing.
    static std::shared_ptr<Sprite> Load(const std::string& path);
    // Makes Resources::Load<Sprite>(path) find sprites too (scene files name them by path).
    static void RegisterLoader();
    // The same picture with a nine-slice border (left, bottom, right, top, pixels).
    static std::shared_ptr<Sprite> Load(const std::string& path, const Vec4& border);

    const std::shared_ptr<Texture2D>& Texture() const { return m_texture; }
    const Rect& PixelRect() const { return m_rect; }
    const Vec4& Border() const { return m_border; }
    const std::string& Name() const { return m_name; }
    Vec2 Size() const { return Vec2(m_rect.width, m_rect.height); }
    // The sprite's rectangle in texture coordinates.
    Vec2 UvMin() const;
    Vec2 UvMax() const;
    // A point given as a fraction of the sprite's rectangle, in texture coordinates.
    Vec2 Uv(const Vec2& fraction) const;
    // The part of the rectangle that shows (ShownOutline): drawing it instead of the rectangle leaves
    // the same pixels, shading fewer (a round coin a third fewer). Empty when the rectangle is drawn.
    // Worked out once, when first asked for.
    const std::vector<Vec2>& Outline() const;

  private:
    std::shared_ptr<Texture2D> m_texture;
    Rect m_rect;
    Vec4 m_border;
    std::string m_name;
    mutable std::vector<Vec2> m_outline;
    mutable bool m_outlineKnown = false;
};

}  // namespace engine::ui
