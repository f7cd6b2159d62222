#pragma once

#include <vector>

#include "engine/object/Component.h"

namespace engine {

// A component that draws in the overlay pass, after the 3D scene and the UI canvases. Lower depth
// draws over higher depth (equal depths in the order they were switched on). OnOverlay draws in
// pixels of the frame, origin bottom-left (Graphics::DrawTexture, QuadDrawer).
class OverlayBehaviour : public Component {
  public:
    int m_overlayDepth = 0;

    virtual void OnOverlay() {}

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Overlays that draw this frame, in drawing order.
    static std::vector<OverlayBehaviour*> InDrawingOrder();
    static void DrawAll();
};

}  // namespace engine
