/*
 * Finds which graphics of one canvas lie under the pointer and appends them to a result list
 * shared with the caller. Raycast first rejects pointers outside the viewport, then collects
 * candidates, sorts them by depth and drops those that are reversed or behind a physics object.
 * The static helpers supply the distances and the facing test; overlay canvases sit at distance
 * zero and are not blocked.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UICamera.h"

namespace engine::ui {

Canvas* GraphicRaycaster::GetCanvas() const {
    return GetGameObject()->GetComponent<Canvas>();
}

Camera* GraphicRaycaster::EventCamera() const {
    Canvas* canvas = GetCanvas();
    return canvas ? canvas->ViewCamera() : nullptr;
}

// Only overlay canvases report their own order here; the others fall back to the base class.
int GraphicRaycaster::SortOrderPriority() const {
    Canvas* canvas = GetCanvas();
    if (canvas && canvas->GetRenderMode() == RenderMode::ScreenSpaceOverlay)
        return canvas->SortingOrder();
    return BaseRaycaster::SortOrderPriority();
}

int GraphicRaycaster::RenderOrderPriority() const {
    Canvas* canvas = GetCanvas();
    if (canvas && canvas->GetRenderMode() == RenderMode::ScreenSpaceOverlay)
        return canvas->RootCanvas()->RenderOrder();
    return BaseRaycaster::RenderOrderPriority();
}

float GraphicRaycaster::BlockingDistance(const Canvas* canvas, Camera* eventCamera, const Vec2& pointer,
                                         BlockingObjects blocking, uint32_t mask) {
    float distance = std::numeric_limits<float>::max();
    if (!canvas || !eventCamera || canvas->GetRenderMode() == RenderMode::ScreenSpaceOverlay ||
        blocking == BlockingObjects::None) {
        return distance;
    }
    ScreenRay ray = UICamera::RayThroughScreenPoint(eventCamera, pointer);
    // The ray covers the depth between the clip planes: near 1 and far 100 give a reach of 99.
    float reach = UICamera::FarClip(eventCamera) - UICamera::NearClip(eventCamera);
    if (blocking == BlockingObjects::ThreeD || blocking == BlockingObjects::All) {
        RaycastHit hit = Physics::Raycast(ray.origin, ray.direction, reach, mask);
        if (hit)
            distance = hit.distance;
    }
    // The engine has no 2D physics objects, so a 2D blocking test finds nothing to block.
    return distance;
}

bool GraphicRaycaster::FacesViewer(const Graphic* g, Camera* eventCamera) {
    // Without a camera the view runs along +z. A graphic turned half round gives a negative
    // product and one seen edge-on gives zero, so neither counts as facing.
    Vec3 viewForward = eventCamera ? UICamera::Forward(eventCamera) : Vec3(0.0f, 0.0f, 1.0f);
    return glm::dot(viewForward, g->GetTransform()->Forward()) > 0.0f;
}

float GraphicRaycaster::HitDistance(const Canvas* canvas, Camera* eventCamera) {
    if (!eventCamera || canvas->GetRenderMode() == RenderMode::ScreenSpaceOverlay)
        return 0.0f;
    // Measured to the canvas's own position, not to the point hit, so all graphics of a canvas
    // share one distance.
    return glm::length(UICamera::Position(eventCamera) - canvas->GetTransform()->Position());
}

void GraphicRaycaster::Raycast(const PointerEventData& event, std::vector<RaycastResult>& resultAppendList) {
    Canvas* canvas = GetCanvas();
    if (!canvas)
        return;
    Camera* camera = EventCamera();
    Vec2 viewport = UICamera::ScreenToViewport(camera, event.position);
    if (viewport.x < 0.0f || viewport.x > 1.0f || viewport.y < 0.0f || viewport.y > 1.0f)
        return;
    float blocking = BlockingDistance(canvas, camera, event.position, m_blockingObjects, m_blockingMask);

    m_scratch.clear();
    for (Graphic* g : canvas->Graphics()) {
        // These cheap tests come before the rectangle test, and the overridable Raycast filter
        // runs last.
        if (g->Depth() == -1 || !g->RaycastTarget())
            continue;
        if (!RectTransformUtility::RectangleContainsScreenPoint(g->GetRectTransform(), event.position,
                                                                camera))
            continue;
        if (!g->Raycast(event.position, camera))
            continue;
        m_scratch.push_back(g);
    }
    // Stable, so graphics of equal depth keep the canvas's order.
    std::stable_sort(m_scratch.begin(), m_scratch.end(),
                     [](Graphic* a, Graphic* b) { return a->Depth() > b->Depth(); });

    float distance = HitDistance(canvas, camera);
    for (Graphic* g : m_scratch) {
        if (m_ignoreReversedGraphics && !FacesViewer(g, camera))
            continue;
        // An obstacle at 5 hides a canvas at 10, and a tie also blocks. With no obstacle the value
        // is the largest float and nothing is dropped.
        if (blocking <= distance)
            continue;
        RaycastResult r;
        r.gameObject = g->GetGameObject();
        r.module = this;
        r.distance = distance;
        // Counts on from entries already in the list, so results keep their order of arrival
        // across calls.
        r.index = float(resultAppendList.size());
        r.depth = g->Depth();
        r.sortingOrder = canvas->SortingOrder();
        r.screenPosition = event.position;
        resultAppendList.push_back(r);
    }
}

}  // namespace engine::ui
