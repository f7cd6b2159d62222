#pragma once

#include <memory>

#include "engine/render/Rect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
template <class S>
class FieldList;
}  // namespace engine

namespace engine {
class Texture;
}

namespace engine::ui {

class Sprite;

// A picture in a rectangle: a sprite (or a whole texture), tinted by its colour, drawn plainly,
// nine-sliced by the sprite's border, or filled up to a fill amount.
class Image : public Graphic {
  public:
    // The authored fields, for scene and prefab files.
    static void Fields(FieldList<Image>& f);

    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom, 1 right,
    // 2 top, 3 left.
    static constexpr int kOriginLeft = 0, kOriginRight = 1;
    static constexpr int kOriginBottom = 0, kOriginTop = 1;

    const std::shared_ptr<Sprite>& GetSprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { m_sprite = std::move(sprite); }
    // A texture drawn whole (or its uv rectangle) when no sprite is set.
    const std::shared_ptr<Texture>& GetTexture() const { return m_texture; }
    void SetTexture(std::shared_ptr<Texture> texture) { m_texture = std::move(texture); }
    const Rect& UvRect() const { return m_uvRect; }
    void SetUvRect(const Rect& r) { m_uvRect = r; }

    Type GetType() const { return m_type; }
    void SetType(Type type) { m_type = type; }
    FillMethod GetFillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method) { m_fillMethod = method; }
    int FillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(int origin) { m_fillOrigin = origin; }
    float FillAmount() const { return m_fillAmount; }
    // Clamped to [0, 1].
    void SetFillAmount(float amount);
    bool FillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool on) { m_fillClockwise = on; }
    bool PreserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool on) { m_preserveAspect = on; }
    // Border pixels per canvas unit of a sliced sprite.
    void SetPixelsPerUnitMultiplier(float m) { m_pixelsPerUnitMultiplier = m; }

    void PopulateMesh(UIMesh& mesh) override;

  private:
    std::shared_ptr<Texture> DrawTexture() const;
    Vec2 UvAt(const Vec2& fraction) const;
    void AddSimple(UIMesh& mesh, const UIRect& rect, const Vec4& color);
    void AddSliced(UIMesh& mesh, const UIRect& rect, const Vec4& color);
    void AddFilled(UIMesh& mesh, const UIRect& rect, const Vec4& color);
    void AddRadial(UIMesh& mesh, const UIRect& rect, const Vec4& color);
    // A quad whose texture rectangle follows its position within rect.
    void AddMappedQuad(UIMesh& mesh, const UIRect& rect, const Vec2& min, const Vec2& max, const Vec4& color);

    std::shared_ptr<Sprite> m_sprite;
    std::shared_ptr<Texture> m_texture;
    Rect m_uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    Type m_type = Type::Simple;
    FillMethod m_fillMethod = FillMethod::Horizontal;
    int m_fillOrigin = 0;
    float m_fillAmount = 1.0f;
    bool m_fillClockwise = true;
    bool m_preserveAspect = false;
    float m_pixelsPerUnitMultiplier = 1.0f;
};

}  // namespace engine::ui
