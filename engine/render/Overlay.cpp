#include "engine/render/Overlay.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<OverlayBehaviour*>& Registry() {
    static std::vector<OverlayBehaviour*> overlays;
    return overlays;
}

void Forget(OverlayBehaviour* o) {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), o), all.end());
}

}  // namespace

void OverlayBehaviour::OnEnable() {
    Forget(this);
    Registry().push_back(this);
}
void OverlayBehaviour::OnDisable() {
    Forget(this);
}
void OverlayBehaviour::OnDestroy() {
    Forget(this);
}

std::vector<OverlayBehaviour*> OverlayBehaviour::InDrawingOrder() {
    std::vector<OverlayBehaviour*> out;
    for (OverlayBehaviour* o : Registry()) {
        if (!o->IsDestroyed() && o->IsActiveAndEnabled())
            out.push_back(o);
    }
    std::stable_sort(out.begin(), out.end(), [](const OverlayBehaviour* a, const OverlayBehaviour* b) {
        return a->m_overlayDepth > b->m_overlayDepth;
    });
    return out;
}

void OverlayBehaviour::DrawAll() {
    for (OverlayBehaviour* o : InDrawingOrder()) {
        // An earlier overlay may have destroyed this one.
        if (!o->IsDestroyed())
            o->OnOverlay();
    }
}

}  // namespace engine
