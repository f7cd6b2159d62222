/*
 * Joins a graphic to its canvas on enable and takes it out on disable or destroy, and folds the
 * enclosing canvas groups into its colour and hit test.
 */
#include "engine/ui/Graphic.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// Canvas, depth and feedback scale are not copied: the target keeps its own registration.
Graphic& Graphic::operator=(const Graphic& other) {
    Component::operator=(other);
    m_color = other.m_color;
    m_raycastTarget = other.m_raycastTarget;
    m_tint = other.m_tint;
    return *this;
}

RectTransform* Graphic::GetRectTransform() const {
    return GetGameObject()->GetComponent<RectTransform>();
}

Vec4 Graphic::DrawColor() const {
    Vec4 c = m_color * m_tint;
    c.a *= CanvasGroup::AlphaFor(GetGameObject());
    return c;
}

bool Graphic::Raycast(const Vec2& /*screenPoint*/, const Camera* /*eventCamera*/) const {
    return CanvasGroup::BlocksRaycastsFor(GetGameObject());
}

void Graphic::Awake() {
    if (!GetGameObject()->GetComponent<RectTransform>())
        GetGameObject()->AddComponent<RectTransform>();
}

void Graphic::OnEnable() {
    if (Canvas* canvas = Canvas::FindFor(this))
        canvas->Register(this);
}

void Graphic::OnDisable() {
    // Uses the stored canvas, not a new search, since the parents may have changed. Clearing it
    // makes a second call, from OnDestroy, harmless.
    if (Canvas* canvas = m_canvas.Get())
        canvas->Unregister(this);
    m_canvas = nullptr;
    m_depth = -1;
}

void Graphic::OnDestroy() {
    OnDisable();
}

}  // namespace engine::ui
