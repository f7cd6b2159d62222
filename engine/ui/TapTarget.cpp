/*
 * Finds a screen point where a tap would reach a named UI object. Each object with that name is
 * projected to its screen centre, and a hit test is run there; it qualifies only if the hits
 * include the object or one of its descendants. The qualifying hits are then ranked with the event
 * system's own comparison, and the winner's centre is returned.
 */
#include "engine/ui/TapTarget.h"

#include <algorithm>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {
namespace {

bool IsSelfOrAncestor(const GameObject* candidate, const GameObject* object) {
    for (; object != nullptr; object = object->Parent()) {
        if (object == candidate)
            return true;
    }
    return false;
}

Vec2 ScreenCentre(const RectTransform& rect) {
    Vec3 corners[4];
    rect.GetWorldCorners(corners);
    const Canvas* canvas = Canvas::FindFor(&rect);
    const Camera* camera = canvas != nullptr ? canvas->ViewCamera() : nullptr;
    // Corners 0 and 2 are diagonal opposites, so their average is the rectangle's centre wherever
    // the pivot lies.
    return RectTransformUtility::WorldToScreenPoint(camera, (corners[0] + corners[2]) * 0.5f);
}

}  // namespace

std::optional<Vec2> FindTapPoint(const std::string& name) {
    // Corner positions are read below, so the canvases are brought up to date first.
    Canvas::UpdateAllForDrawing();
    struct Candidate {
        Vec2 centre;
        RaycastResult hit;
    };
    std::vector<Candidate> found;
    std::vector<RaycastResult> hits;
    for (RectTransform* rect : GameObject::FindObjectsOfType<RectTransform>()) {
        GameObject* object = rect->GetGameObject();
        if (object->Name() != name)
            continue;
        // Only buttons can be ruled out here; an object without one goes straight to the hit test.
        if (const Button* button = object->GetComponent<Button>();
            button && (!button->IsActiveAndEnabled() || !button->IsInteractable())) {
            continue;
        }
        PointerEventData event;
        event.position = ScreenCentre(*rect);
        EventSystem::RaycastAll(event, hits);
        // The object's own hit (or that of a graphic inside it) ranks it against the others.
        auto own = std::find_if(hits.begin(), hits.end(), [&](const RaycastResult& r) {
            return IsSelfOrAncestor(object, r.gameObject.Get());
        });
        // The object's hit need not be the first in the list, so one covered by something else
        // still counts.
        if (own != hits.end())
            found.push_back({event.position, *own});
    }
    if (found.empty())
        return std::nullopt;
    auto front = std::min_element(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        return EventSystem::RaycastComparer(a.hit, b.hit);
    });
    return front->centre;
}

}  // namespace engine::ui
