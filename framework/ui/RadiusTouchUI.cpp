/*
 * Finds the canvas a control sits under by climbing from its parent towards the root, so a canvas
 * on the control itself does not count.
 */
#include "framework/ui/RadiusTouchUI.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Canvas.h"

namespace KR {

engine::ui::Canvas* RadiusTouchUI::FindCanvas(const engine::Transform* transform) {
    if (!transform)
        return nullptr;
    for (engine::GameObject* o = transform->GetGameObject()->Parent(); o; o = o->Parent()) {
        if (auto* canvas = o->GetComponent<engine::ui::Canvas>())
            return canvas;
    }
    return nullptr;
}

}  // namespace KR
