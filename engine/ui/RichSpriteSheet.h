#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/Rect.h"

namespace engine {
class Texture2D;
}

namespace engine::ui {

// The sprites rich text places with <sprite=N>: 0 coin, 1 video icon, 2 star, 3 black star. The game's
// sheet is the generated "Sprites/rich_sheet" (PNG + JSON with a pixel rectangle per index); without it
// the four are drawn here, so text still shows them.
class RichSpriteSheet {
  public:
    static constexpr int kCoin = 0, kVideo = 1, kStar = 2, kBlackStar = 3;

    // The shared sheet: the generated asset when present, else the built-in drawing.
    static std::shared_ptr<RichSpriteSheet> Default();
    static void ResetDefault();
    // A sheet from its JSON description (the PNG beside it); none, with a logged reason, when unreadable.
    static std::shared_ptr<RichSpriteSheet> FromFile(const std::filesystem::path& json);
    static std::shared_ptr<RichSpriteSheet> Generate(int cellSize = 64);

    int Count() const { return int(m_rects.size()); }
    bool Has(int index) const { return index >= 0 && index < Count() && m_rects[index].width > 0.0f; }
    const std::shared_ptr<Texture2D>& Texture() const { return m_texture; }
    // Texture coordinates of a sprite (bottom-left origin).
    Vec2 UvMin(int index) const;
    Vec2 UvMax(int index) const;
    // Width over height of a sprite (1 for an unknown index).
    float Aspect(int index) const;
    bool IsGenerated() const { return m_generated; }

  private:
    std::shared_ptr<Texture2D> m_texture;
    std::vector<Rect> m_rects;  // pixels, bottom-left origin
    bool m_generated = false;
};

}  // namespace engine::ui
