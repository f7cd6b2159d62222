/*
 * Finds the one control of a canvas that a pointer should hit, counting near misses inside a touch
 * margin too. RaycastManual checks the canvas, the screen bounds and blocking objects; the static
 * Raycast gathers the candidates and CompareGraphics ranks them. While a RadiusRaycastHandler
 * exists, the ordinary Raycast yields nothing and the handler calls RaycastManual instead. The
 * margin decides who is a candidate, but the ranking measures against the rectangle without it.
 * The candidate list is static and shared by all casters, so one search must not start inside
 * another.
 */
#include "framework/ui/RadiusRaycaster.h"

#include <algorithm>
#include <climits>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UICamera.h"
#include "framework/ui/RadiusRaycastHandler.h"
#include "framework/ui/RadiusTouchUI.h"

namespace KR {

using engine::Camera;
using engine::Vec2;
using engine::ui::Canvas;
using engine::ui::Graphic;
using engine::ui::RenderMode;
using engine::ui::UIRect;

namespace {

// Stands in for the squared distance when a control cannot be measured.
constexpr float kFar = 1000000.0f;

RadiusTouchUI* TouchOf(Graphic* g) {
    return g ? g->GetGameObject()->GetComponent<RadiusTouchUI>() : nullptr;
}

// The y axis points up here: bottom lowers min.y and top raises max.y. An x range of 0 to 100
// grown by left 10 and right 5 becomes -10 to 105; negative amounts shrink it.
UIRect Grow(UIRect r, float left, float top, float right, float bottom) {
    r.min.x -= left;
    r.max.x += right;
    r.min.y -= bottom;
    r.max.y += top;
    return r;
}

// The pointer in the control's local coordinates, seen through the event camera.
bool LocalPointer(Graphic* g, Camera* eventCamera, const Vec2& pointer, Vec2& local) {
    return engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(g->GetRectTransform(),
                                                                                pointer, eventCamera, local);
}

}  // namespace

std::vector<Graphic*> RadiusRaycaster::s_SortedGraphics;

// Copies the settings only. The cached canvas and the result list are not assigned here, as the
// canvas is looked up on this caster's own game object.
RadiusRaycaster& RadiusRaycaster::operator=(const RadiusRaycaster& other) {
    BaseRaycaster::operator=(other);
    m_globalRadiusOverload = other.m_globalRadiusOverload;
    m_globalRadiusOverloadX = other.m_globalRadiusOverloadX;
    m_globalRadiusOverloadY = other.m_globalRadiusOverloadY;
    m_debugDrawTouchRadius = other.m_debugDrawTouchRadius;
    ignoreReversedGraphics = other.ignoreReversedGraphics;
    blockingObjects = other.blockingObjects;
    m_BlockingMask = other.m_BlockingMask;
    return *this;
}

Canvas* RadiusRaycaster::canvas() {
    // A canvas once found is kept; while there is none, each call looks again.
    if (!m_Canvas)
        m_Canvas = GetGameObject()->GetComponent<Canvas>();
    return m_Canvas.Get();
}

Camera* RadiusRaycaster::EventCamera() const {
    // The cast is needed because canvas() fills its cache on first use.
    Canvas* c = const_cast<RadiusRaycaster*>(this)->canvas();
    if (!c)
        return nullptr;
    if (c->GetRenderMode() == RenderMode::ScreenSpaceOverlay)
        return nullptr;
    if (c->GetRenderMode() == RenderMode::ScreenSpaceCamera && !c->WorldCamera())
        return nullptr;
    // Reached for a camera-drawn canvas that has a camera and for the remaining modes, where a
    // canvas without a camera falls back to the main UI camera.
    return c->WorldCamera() ? c->WorldCamera() : engine::ui::UICamera::Main();
}

int RadiusRaycaster::SortOrderPriority() const {
    Canvas* c = const_cast<RadiusRaycaster*>(this)->canvas();
    if (c && c->GetRenderMode() == RenderMode::ScreenSpaceOverlay)
        return INT_MAX - c->SortingOrder();
    return BaseRaycaster::SortOrderPriority();
}

int RadiusRaycaster::RenderOrderPriority() const {
    Canvas* c = const_cast<RadiusRaycaster*>(this)->canvas();
    if (c && c->GetRenderMode() == RenderMode::ScreenSpaceOverlay)
        return INT_MAX - c->RenderOrder();
    return BaseRaycaster::RenderOrderPriority();
}

void RadiusRaycaster::Raycast(const engine::ui::PointerEventData& eventData,
                              std::vector<engine::ui::RaycastResult>& resultAppendList) {
    // With a handler present the hit comes from there; adding it here as well could report it
    // twice.
    if (!RadiusRaycastHandler::I())
        RaycastManual(eventData, resultAppendList);
}

void RadiusRaycaster::RaycastManual(const engine::ui::PointerEventData& eventData,
                                    std::vector<engine::ui::RaycastResult>& resultAppendList) {
    // 1. No canvas, no hits.
    Canvas* c = canvas();
    if (!c)
        return;
    // Runs before the rectangles and depths are read below.
    c->UpdateLayout();
    // 2. Only pointers on the screen.
    Camera* camera = EventCamera();
    Vec2 viewport = engine::ui::UICamera::ScreenToViewport(camera, eventData.position);
    // Viewport coordinates run from 0 to 1 on both axes, and the edges still count as on the
    // screen.
    if (viewport.x < 0.0f || viewport.x > 1.0f || viewport.y < 0.0f || viewport.y > 1.0f)
        return;
    // 3. Physics objects in front of a camera-drawn canvas may block it.
    float blocking = engine::ui::GraphicRaycaster::BlockingDistance(c, camera, eventData.position,
                                                                    blockingObjects, m_BlockingMask);
    // 4. The best candidate of this canvas.
    m_RaycastResults.clear();
    Raycast(c, camera, eventData.position, m_RaycastResults, *this);
    // The list holds one control at most. If that one is turned down below, the runner-up does not
    // take its place and the canvas reports no hit.
    for (Graphic* g : m_RaycastResults) {
        // 5. Controls facing away are left out.
        if (ignoreReversedGraphics && !engine::ui::GraphicRaycaster::FacesViewer(g, camera))
            continue;
        // 6. Distance to the canvas, and blocking objects nearer than it.
        float distance = engine::ui::GraphicRaycaster::HitDistance(c, camera);
        // A blocker at exactly the canvas distance blocks as well.
        if (blocking <= distance)
            continue;
        // 7. The hit record.
        engine::ui::RaycastResult r;
        r.gameObject = g->GetGameObject();
        r.module = this;
        r.distance = distance;
        // The position in the caller's list: 0 if the list was empty.
        r.index = float(resultAppendList.size());
        r.depth = g->Depth();
        resultAppendList.push_back(r);
    }
}

// The rectangle used for ranking: the control's own plus its inner border offsets, without any
// touch radius.
UIRect RadiusRaycaster::EffectiveRect(Graphic* g) {
    UIRect rect = g->GetRectTransform()->Rect();
    RadiusTouchUI* touch = TouchOf(g);
    if (touch && touch->m_useInnerBorderOffset) {
        rect = Grow(rect, touch->m_innerBorderOffsetLeft, touch->m_innerBorderOffsetTop,
                    touch->m_innerBorderOffsetRight, touch->m_innerBorderOffsetBottom);
    }
    return rect;
}

// The rectangle used for choosing candidates. Border offset and radius add up: a left offset of 5
// and a left radius of 10 move the left edge by 15.
UIRect RadiusRaycaster::TouchRect(Graphic* g, const RadiusRaycaster& caster) {
    RadiusTouchUI* touch = TouchOf(g);
    float l = 0.0f, t = 0.0f, r = 0.0f, b = 0.0f;
    if (touch && touch->m_useInnerBorderOffset) {
        l = touch->m_innerBorderOffsetLeft;
        t = touch->m_innerBorderOffsetTop;
        r = touch->m_innerBorderOffsetRight;
        b = touch->m_innerBorderOffsetBottom;
    }
    // The control's own radius replaces the caster's margin rather than adding to it.
    if (touch && touch->m_overloadGlobalTouchRadius) {
        l += touch->m_touchRadiusLeft;
        t += touch->m_touchRadiusTop;
        r += touch->m_touchRadiusRight;
        b += touch->m_touchRadiusBottom;
    } else {
        // The caster's margin also reaches a control whose touch component sets no radius of its
        // own, even when m_globalRadiusOverload is off.
        l += caster.m_globalRadiusOverloadX;
        r += caster.m_globalRadiusOverloadX;
        t += caster.m_globalRadiusOverloadY;
        b += caster.m_globalRadiusOverloadY;
    }
    return Grow(g->GetRectTransform()->Rect(), l, t, r, b);
}

// Zero inside the rectangle. For a rectangle from 0 to 10 on both axes and the point (13, 14), dx
// is 3, dy is 4 and the result 25. Squares rank the same as true distances, so no root is taken.
float RadiusRaycaster::SquaredDistance(const UIRect& rect, const Vec2& p) {
    float dx = std::max({rect.min.x - p.x, 0.0f, p.x - rect.max.x});
    float dy = std::max({rect.min.y - p.y, 0.0f, p.y - rect.max.y});
    return dx * dx + dy * dy;
}

// bestDistances is written on every path: it stays at kFar when the control or its rectangle is
// missing or the pointer cannot be mapped to local coordinates, and false is returned then.
bool RadiusRaycaster::IsWithin(Graphic* g, Camera* eventCamera, const Vec2& pointerPosition,
                               const RadiusRaycaster& /*caster*/, float& bestDistances) {
    bestDistances = kFar;
    if (!g || !g->GetRectTransform())
        return false;
    Vec2 local;
    if (!LocalPointer(g, eventCamera, pointerPosition, local))
        return false;
    // A pointer that is only in the touch margin is outside here, which lets a control hit
    // directly beat one reached through its margin.
    UIRect rect = EffectiveRect(g);
    bestDistances = SquaredDistance(rect, local);
    return rect.Contains(local);
}

void RadiusRaycaster::Raycast(Canvas* canvas, Camera* eventCamera, const Vec2& pointerPosition,
                              std::vector<Graphic*>& results, const RadiusRaycaster& caster) {
    // 1. The shared scratch list.
    s_SortedGraphics.clear();
    if (!canvas)
        return;
    // 2. Candidates in registry order.
    for (Graphic* g : canvas->Graphics()) {
        if (g->Depth() == -1 || !g->RaycastTarget() || !g->GetRectTransform())
            continue;
        Vec2 local;
        if (!LocalPointer(g, eventCamera, pointerPosition, local))
            continue;
        // 3. With a touch component or the global margin, the grown rectangle counts.
        bool useTouchRect = TouchOf(g) || caster.m_globalRadiusOverload;
        // Without a touch component or the global margin, the plain rectangle is used with no
        // growth at all.
        UIRect rect = useTouchRect ? TouchRect(g, caster) : g->GetRectTransform()->Rect();
        if (!rect.Contains(local))
            continue;
        // The control's own test has the last word, and it gets the screen position, not the local
        // one.
        if (!g->Raycast(pointerPosition, eventCamera))
            continue;
        s_SortedGraphics.push_back(g);
    }
    if (s_SortedGraphics.empty())
        return;
    // 4-5. Only the best one is kept. The preferences mix priorities, containment and distances and
    // need not form a consistent order, so the best is picked in one pass rather than by a sort.
    Graphic* best = s_SortedGraphics.front();
    for (size_t i = 1; i < s_SortedGraphics.size(); ++i) {
        // The challenger goes in as g1 and must rank strictly first, so on a tie the earlier
        // control in the canvas's list stays.
        if (CompareGraphics(s_SortedGraphics[i], best, eventCamera, pointerPosition, caster) < 0) {
            best = s_SortedGraphics[i];
        }
    }
    results.push_back(best);
}

// Negative when g1 is preferred, positive when g2 is. Priority is looked at first, then whether
// the control holds the pointer, then distance, and depth last.
int RadiusRaycaster::CompareGraphics(Graphic* g1, Graphic* g2, Camera* eventCamera,
                                     const Vec2& pointerPosition, const RadiusRaycaster& caster) {
    // 1. The same control.
    if (g1 == g2)
        return 0;
    RadiusTouchUI* t1 = TouchOf(g1);
    RadiusTouchUI* t2 = TouchOf(g2);
    // The greater depth wins; it settles the cases that priority and containment leave open.
    auto byDepth = [&] {
        if (g1->Depth() == g2->Depth())
            return 0;
        return g1->Depth() > g2->Depth() ? -1 : 1;
    };
    float d1 = 0.0f, d2 = 0.0f;
    // 2. Both with touch components, or the global margin for all.
    if ((t1 && t2) || caster.m_globalRadiusOverload) {
        // Under the global margin either component may be missing, and then priorities are not
        // compared.
        if (t1 && t2 && t1->m_priority != t2->m_priority)
            return t1->m_priority > t2->m_priority ? -1 : 1;
        bool in1 = IsWithin(g1, eventCamera, pointerPosition, caster, d1);
        bool in2 = IsWithin(g2, eventCamera, pointerPosition, caster, d2);
        if (in1 && !in2)
            return -1;
        if (in2 && !in1)
            return 1;
        // Squared distances 9 for g1 and 16 for g2 give -1. Equal distances give 1, so the
        // caller's current best stays.
        if (!in1 && !in2)
            return d2 > d1 ? -1 : 1;
        return byDepth();
    }
    // 3. Only g1 has one.
    if (t1) {
        // Low loses to a plain control and High beats it, wherever the pointer is; only other
        // priorities go on to the position test.
        if (t1->m_priority == RadiusTouchUI::Priority::Low)
            return 1;
        if (t1->m_priority == RadiusTouchUI::Priority::High)
            return -1;
        // The global margin is off here, so the plain g2 became a candidate by holding the pointer
        // itself. It therefore beats a g1 that was reached only through its margin.
        if (!IsWithin(g1, eventCamera, pointerPosition, caster, d1))
            return 1;
        return byDepth();
    }
    // 4. Only g2 has one.
    if (t2) {
        // Mirrors the case above with the signs turned round.
        if (t2->m_priority == RadiusTouchUI::Priority::Low)
            return -1;
        if (t2->m_priority == RadiusTouchUI::Priority::High)
            return 1;
        if (!IsWithin(g2, eventCamera, pointerPosition, caster, d2))
            return -1;
        return byDepth();
    }
    // 5. The one drawn on top.
    return byDepth();
}

// Gives the upright box around the four world corners, so a rotated control yields a box larger
// than itself. The corners' x and y are used as they are, with no camera projection; a null rect
// gives a default Rect.
engine::Rect RadiusRaycaster::RectTransformToScreenSpace(const engine::ui::RectTransform* rect) {
    if (!rect)
        return engine::Rect();
    engine::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    Vec2 min(corners[0]), max(corners[0]);
    for (const auto& c : corners) {
        min = glm::min(min, Vec2(c));
        max = glm::max(max, Vec2(c));
    }
    return engine::Rect(min.x, min.y, max.x - min.x, max.y - min.y);
}

void RadiusRaycaster::OnEnable() {
    // Not registered with the event system: the handler asks the enabled ones.
    if (RadiusRaycastHandler* handler = RadiusRaycastHandler::I())
        handler->AddToList(this);
}

void RadiusRaycaster::OnDisable() {
    if (RadiusRaycastHandler* handler = RadiusRaycastHandler::I())
        handler->RemoveFromList(this);
}

void RadiusRaycaster::OnDestroy() {
    // The handler's list holds plain pointers, so this caster must be gone from it before its
    // memory is. A repeated call does no harm, as removing an absent caster changes nothing.
    OnDisable();
}

}  // namespace KR
