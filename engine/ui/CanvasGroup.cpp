/*
 * Works out how the canvas groups on an object and its ancestors affect its alpha, interaction and
 * touches. The three static queries share one upward walk, ForEachGroup, which passes over groups
 * that are not active and enabled. Alphas multiply along the way, while the two yes/no queries end
 * at the first group that says no.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/object/GameObject.h"

namespace engine::ui {

namespace {

// Visits the active, enabled groups from the object upward until one ignores its parents.
template <class Visit>
void ForEachGroup(const GameObject* object, Visit visit) {
    for (const GameObject* o = object; o; o = o->Parent()) {
        bool stop = false;
        for (CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
            if (!group->IsActiveAndEnabled())
                continue;
            if (!visit(*group))
                return;
            // Takes effect only after the whole object is visited, so its other groups still
            // count.
            stop = stop || group->IgnoreParentGroups();
        }
        if (stop)
            return;
    }
}

}  // namespace

void CanvasGroup::SetAlpha(float a) {
    m_alpha = std::clamp(a, 0.0f, 1.0f);
}

float CanvasGroup::AlphaFor(const GameObject* object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        // Two nested groups at 0.5 give 0.25.
        alpha *= g.m_alpha;
        return true;
    });
    return alpha;
}

bool CanvasGroup::InteractableFor(const GameObject* object) {
    bool interactable = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        interactable = g.m_interactable;
        return interactable;
    });
    return interactable;
}

bool CanvasGroup::BlocksRaycastsFor(const GameObject* object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        blocks = g.m_blocksRaycasts;
        return blocks;
    });
    return blocks;
}

}  // namespace engine::ui
