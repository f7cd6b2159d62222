#pragma once

#include "engine/core/MathTypes.h"
#include "engine/object/Component.h"

namespace engine::ui {

// An axis-aligned rectangle in a UI element's own plane.
struct UIRect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};

    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    bool Contains(const Vec2& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

// Layout of a UI element inside its parent's rectangle: anchors (fractions of the parent's rectangle),
// a pivot (fraction of its own rectangle), the pivot's position relative to the anchors, and the size
// beyond what the anchors span. The object's Transform carries the result as its local position, so
// local position, scale and rotation work as on any object, and moving the object moves its anchored
// position with it.
class RectTransform : public Component {
  public:
    const Vec2& AnchorMin() const { return m_anchorMin; }
    const Vec2& AnchorMax() const { return m_anchorMax; }
    const Vec2& Pivot() const { return m_pivot; }
    const Vec2& SizeDelta() const { return m_sizeDelta; }
    void SetAnchorMin(const Vec2& a);
    void SetAnchorMax(const Vec2& a);
    void SetAnchors(const Vec2& min, const Vec2& max);
    void SetPivot(const Vec2& p);
    void SetSizeDelta(const Vec2& s) { m_sizeDelta = s; }

    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(const Vec2& p);
    // Sets the size delta so the rectangle gets this size with the current anchors.
    void SetSize(const Vec2& size);
    // Anchors at one point of the parent, with a fixed size: the common case in scene builders.
    void Place(const Vec2& anchor, const Vec2& anchoredPosition, const Vec2& size);
    // Stretches over the whole parent rectangle, inset by the given margins (left, bottom, right, top).
    void Stretch(const Vec4& insets = Vec4(0.0f));

    // The rectangle in local coordinates (the pivot at the origin).
    UIRect Rect() const;
    // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 corners[4]) const;

    // Brings the Transform's local position in line with the anchors after the parent's size changed.
    // Called by the canvas before layout is read (drawing, hit testing).
    void SyncLayout();

    // The rectangle of the parent element (a zero rectangle at the origin when there is none).
    UIRect ParentRect() const;
    RectTransform* ParentRectTransform() const;

  private:
    Vec2 AnchorReference() const;

    Vec2 m_anchorMin{0.5f, 0.5f};
    Vec2 m_anchorMax{0.5f, 0.5f};
    Vec2 m_pivot{0.5f, 0.5f};
    Vec2 m_sizeDelta{100.0f, 100.0f};
    // The anchor reference last written into the local position; when the parent's rectangle
    // changes, the local position moves by the difference so the anchored position stays.
    Vec2 m_lastReference{0.0f};
};

}  // namespace engine::ui
