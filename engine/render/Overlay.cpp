/*
 * Keeps the enabled overlays in a set and draws them from the highest depth to the lowest.
 */
#include "engine/render/Overlay.h"

#include <algorithm>

#include "engine/object/EnabledSet.h"

namespace engine {
void OverlayBehaviour::OnEnable() {
    EnabledSet<OverlayBehaviour>::Join(this);
}
void OverlayBehaviour::OnDisable() {
    EnabledSet<OverlayBehaviour>::Leave(this);
}
void OverlayBehaviour::OnDestroy() {
    EnabledSet<OverlayBehaviour>::Leave(this);
}

std::vector<OverlayBehaviour*> OverlayBehaviour::InDrawingOrder() {
    std::vector<OverlayBehaviour*> out = EnabledSet<OverlayBehaviour>::Active();
    // Depths 0, 5, 0 become 5, 0, 0, so the 5 ends up underneath; the stable sort keeps equal
    // depths in the set's order.
    std::stable_sort(out.begin(), out.end(), [](const OverlayBehaviour* a, const OverlayBehaviour* b) {
        return a->m_overlayDepth > b->m_overlayDepth;
    });
    return out;
}

void OverlayBehaviour::DrawAll() {
    // Walks a copy of the set, so overlays may join or leave it while drawing.
    for (OverlayBehaviour* o : InDrawingOrder()) {
        // An earlier overlay may have destroyed this one.
        if (!o->IsDestroyed())
            o->OnOverlay();
    }
}

}  // namespace engine
