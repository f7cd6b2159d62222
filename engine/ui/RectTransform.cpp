/*
 * Keeps a UI element's anchors, pivot and size consistent with the local position stored in its
 * Transform. The anchored position is not stored: it is the local position minus a reference point
 * computed from the parent's rectangle, the anchors and the pivot. Setters that change an input of
 * that reference read the anchored position first and write it back afterwards, so it survives the
 * change. Rectangles are computed on demand, up through the parents, while m_lastReference records
 * which reference the local position was last based on.
 */
#include "engine/ui/RectTransform.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace engine::ui {

void RectTransform::SetAnchorMin(const Vec2& a) {
    // Must come first: if the parent was resized since the last sync, the local position still
    // rests on the old reference, and the anchored position read next would be off by the
    // difference.
    SyncLayout();
    Vec2 position = AnchoredPosition();
    m_anchorMin = a;
    SetAnchoredPosition(position);
}

void RectTransform::SetAnchorMax(const Vec2& a) {
    SyncLayout();
    Vec2 position = AnchoredPosition();
    m_anchorMax = a;
    SetAnchoredPosition(position);
}

void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
    SyncLayout();
    Vec2 position = AnchoredPosition();
    m_anchorMin = min;
    m_anchorMax = max;
    SetAnchoredPosition(position);
}

void RectTransform::SetPivot(const Vec2& p) {
    SyncLayout();
    Vec2 position = AnchoredPosition();
    m_pivot = p;
    SetAnchoredPosition(position);
}

Vec2 RectTransform::AnchoredPosition() const {
    const Vec3& local = GetTransform()->LocalPosition();
    return Vec2(local.x, local.y) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(const Vec2& p) {
    Transform* t = GetTransform();
    Vec2 reference = AnchorReference();
    Vec3 local = t->LocalPosition();
    t->SetLocalPosition(Vec3(reference + p, local.z));
    m_lastReference = reference;
}

void RectTransform::SetSize(const Vec2& size) {
    Vec2 spanned = (m_anchorMax - m_anchorMin) * ParentRect().Size();
    m_sizeDelta = size - spanned;
}

void RectTransform::Place(const Vec2& anchor, const Vec2& anchoredPosition, const Vec2& size) {
    // The old local x and y are overwritten below, so no sync is needed before the anchors change.
    m_anchorMin = anchor;
    m_anchorMax = anchor;
    m_sizeDelta = size;
    SetAnchoredPosition(anchoredPosition);
}

void RectTransform::Stretch(const Vec4& insets) {
    m_anchorMin = Vec2(0.0f);
    m_anchorMax = Vec2(1.0f);
    // Left/bottom insets move the minimum corner in, right/top the maximum corner.
    m_sizeDelta = Vec2(-(insets.x + insets.z), -(insets.y + insets.w));
    // The pivot sits at its fraction of the inset rectangle.
    Vec2 offset(insets.x * (1.0f - m_pivot.x) - insets.z * m_pivot.x,
                insets.y * (1.0f - m_pivot.y) - insets.w * m_pivot.y);
    // With insets of 10 left and 30 right and a centred pivot, the x offset is 5 - 15 = -10 and
    // the size delta is -40; in a 200-wide parent the element spans 10 to 170.
    SetAnchoredPosition(offset);
}

UIRect RectTransform::Rect() const {
    Vec2 size = (m_anchorMax - m_anchorMin) * ParentRect().Size() + m_sizeDelta;
    UIRect r;
    r.min = -m_pivot * size;
    r.max = r.min + size;
    return r;
}

void RectTransform::GetWorldCorners(Vec3 corners[4]) const {
    UIRect r = Rect();
    Transform* t = GetTransform();
    corners[0] = t->TransformPoint(Vec3(r.min.x, r.min.y, 0.0f));
    corners[1] = t->TransformPoint(Vec3(r.min.x, r.max.y, 0.0f));
    corners[2] = t->TransformPoint(Vec3(r.max.x, r.max.y, 0.0f));
    corners[3] = t->TransformPoint(Vec3(r.max.x, r.min.y, 0.0f));
}

void RectTransform::SyncLayout() {
    Vec2 reference = AnchorReference();
    if (reference == m_lastReference)
        return;
    Transform* t = GetTransform();
    Vec3 local = t->LocalPosition();
    t->SetLocalPosition(local + Vec3(reference - m_lastReference, 0.0f));
    m_lastReference = reference;
}

RectTransform* RectTransform::ParentRectTransform() const {
    GameObject* parent = GetGameObject() ? GetGameObject()->Parent() : nullptr;
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

UIRect RectTransform::ParentRect() const {
    RectTransform* parent = ParentRectTransform();
    return parent ? parent->Rect() : UIRect{};
}

Vec2 RectTransform::AnchorReference() const {
    UIRect parent = ParentRect();
    // Anchors stretched from 0 to 1 with a pivot of 0.25 give a point a quarter of the way across
    // the parent.
    Vec2 anchor = m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot;
    return parent.min + anchor * parent.Size();
}

}  // namespace engine::ui
