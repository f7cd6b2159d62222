/*
 * Turns the primary mouse button into press, release and click events on UI objects. Only the
 * current system, the front of the shared list of enabled ones, acts in Update. Press stores the
 * hit and the object that holds the press in m_pointer, and Release reads them back, with
 * m_pressed pairing the two. Both get their hits from RaycastAll, which brings the canvases up to
 * date before it asks the hit testers.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UICamera.h"

namespace engine::ui {

namespace {
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> systems;
    return systems;
}
}  // namespace

// When the front system is disabled, the one enabled next after it becomes current.
EventSystem* EventSystem::Current() {
    auto& systems = Systems();
    return systems.empty() ? nullptr : systems.front();
}

void EventSystem::OnEnable() {
    auto& systems = Systems();
    if (std::find(systems.begin(), systems.end(), this) == systems.end())
        systems.push_back(this);
}

void EventSystem::OnDisable() {
    auto& systems = Systems();
    systems.erase(std::remove(systems.begin(), systems.end(), this), systems.end());
    // Forgets a press in progress, so a button release after enabling again sends nothing.
    m_pressed = false;
    m_pointer = PointerEventData{};
}

void EventSystem::OnDestroy() {
    OnDisable();
}

bool EventSystem::RaycastComparer(const RaycastResult& lhs, const RaycastResult& rhs) {
    BaseRaycaster* lm = lhs.module.Get();
    BaseRaycaster* rm = rhs.module.Get();
    // Hits from two different testers are ranked by camera depth, then sort order, then render
    // order, before anything about the hits themselves is compared.
    if (lm != rm && lm && rm) {
        Camera* lc = lm->EventCamera();
        Camera* rc = rm->EventCamera();
        if (lc && rc && UICamera::Depth(lc) != UICamera::Depth(rc))
            return UICamera::Depth(lc) > UICamera::Depth(rc);
        if (lm->SortOrderPriority() != rm->SortOrderPriority())
            return lm->SortOrderPriority() > rm->SortOrderPriority();
        if (lm->RenderOrderPriority() != rm->RenderOrderPriority()) {
            return lm->RenderOrderPriority() > rm->RenderOrderPriority();
        }
    }
    if (lhs.sortingLayer != rhs.sortingLayer)
        return lhs.sortingLayer > rhs.sortingLayer;
    if (lhs.sortingOrder != rhs.sortingOrder)
        return lhs.sortingOrder > rhs.sortingOrder;
    // Depths count from 0 in each canvas, so they are compared only between hits of one tester.
    if (lhs.depth != rhs.depth && lm == rm)
        return lhs.depth > rhs.depth;
    if (lhs.distance != rhs.distance)
        return lhs.distance < rhs.distance;
    return lhs.index < rhs.index;
}

void EventSystem::RaycastAll(const PointerEventData& event, std::vector<RaycastResult>& results) {
    results.clear();
    // Layout, depths and the drawing order of canvases as they will be drawn this frame.
    Canvas::UpdateAllForDrawing();
    // A hit tester may register or unregister others while it runs: walk a copy.
    std::vector<Ref<BaseRaycaster>> testers(BaseRaycaster::Registered().begin(),
                                            BaseRaycaster::Registered().end());
    for (const Ref<BaseRaycaster>& r : testers) {
        if (r && r->IsActiveAndEnabled())
            r->Raycast(event, results);
    }
    std::stable_sort(results.begin(), results.end(), RaycastComparer);
}

// Runs a full hit test, including the layout of all enabled canvases, so the answer fits the
// current state but is not a cheap lookup.
bool EventSystem::IsPointerOverUI(const Vec2& screenPoint) {
    PointerEventData event;
    event.position = screenPoint;
    std::vector<RaycastResult> hits;
    RaycastAll(event, hits);
    return !hits.empty();
}

bool EventSystem::IsPointerOverGameObject() const {
    Vec3 p = Input::MousePosition();
    return IsPointerOverUI(Vec2(p.x, p.y));
}

void EventSystem::Update() {
    if (Current() != this)
        return;
    Vec3 p = Input::MousePosition();
    m_pointer.position = Vec2(p.x, p.y);
    // A press and a release inside one frame both count, in that order.
    if (Input::GetMouseButtonDown(0))
        Press();
    if (Input::GetMouseButtonUp(0) && m_pressed)
        Release();
}

void EventSystem::Press() {
    m_pressed = true;
    m_pointer.pressPosition = m_pointer.position;
    m_pointer.eligibleForClick = true;
    RaycastAll(m_pointer, m_hits);
    RaycastResult best = m_hits.empty() ? RaycastResult{} : m_hits.front();
    m_pointer.pointerCurrentRaycast = best;
    // Keeps the hit of the press, while pointerCurrentRaycast is replaced on release.
    m_pointer.pointerPressRaycast = best;
    GameObject* hit = best.gameObject.Get();
    m_pointer.rawPointerPress = hit;
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(m_pointer); });
    // An object that only handles clicks still holds the press.
    if (!pressed)
        pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    m_pointer.pointerPress = pressed;
}

void EventSystem::Release() {
    m_pressed = false;
    GameObject* pressed = m_pointer.pointerPress.Get();
    // The release is sent before the new hit test, so the test sees whatever the handler moved,
    // hid or disabled.
    ExecuteEvents::Execute<IPointerUpHandler>(pressed,
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(m_pointer); });
    RaycastAll(m_pointer, m_hits);
    m_pointer.pointerCurrentRaycast = m_hits.empty() ? RaycastResult{} : m_hits.front();
    GameObject* under = ExecuteEvents::GetEventHandler<IPointerClickHandler>(
        m_pointer.pointerCurrentRaycast.gameObject.Get());
    // Read again because the release handler may have destroyed the object or changed the event.
    pressed = m_pointer.pointerPress.Get();
    // A click needs the press holder to be the click handler found under the pointer now. Pressing
    // a button, dragging off it and letting go sends it the release but no click.
    if (pressed && pressed == under && m_pointer.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(
            pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(m_pointer); });
    }
    // Cleared only after the click, so its handlers can still read who held the press.
    m_pointer.eligibleForClick = false;
    m_pointer.pointerPress = nullptr;
    m_pointer.rawPointerPress = nullptr;
}

}  // namespace engine::ui
