#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/BaseRaycaster.h"

namespace engine {
template <class S>
class FieldList;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;

// Which physics objects in front of a camera-drawn canvas keep touches from reaching it.
enum class BlockingObjects { None = 0, TwoD = 1, ThreeD = 2, All = 3 };

// The default hit tester of a canvas: every graphic of the canvas that takes touches and whose
// rectangle holds the pointer is a hit, the topmost first.
class GraphicRaycaster : public BaseRaycaster {
  public:
    // The authored fields, for scene and prefab files.
    static void Fields(FieldList<GraphicRaycaster>& f);

    bool IgnoreReversedGraphics() const { return m_ignoreReversedGraphics; }
    void SetIgnoreReversedGraphics(bool on) { m_ignoreReversedGraphics = on; }
    BlockingObjects GetBlockingObjects() const { return m_blockingObjects; }
    void SetBlockingObjects(BlockingObjects b) { m_blockingObjects = b; }
    uint32_t BlockingMask() const { return m_blockingMask; }
    void SetBlockingMask(uint32_t mask) { m_blockingMask = mask; }

    Canvas* GetCanvas() const;
    void Raycast(const PointerEventData& event, std::vector<RaycastResult>& resultAppendList) override;
    Camera* EventCamera() const override;
    int SortOrderPriority() const override;
    int RenderOrderPriority() const override;

    // Distance to the nearest blocking physics object along the pointer's ray (the largest float when
    // nothing blocks, or for overlay canvases).
    static float BlockingDistance(const Canvas* canvas, Camera* eventCamera, const Vec2& pointer,
                                  BlockingObjects blocking, uint32_t mask);
    // Whether the graphic faces the viewer.
    static bool FacesViewer(const Graphic* g, Camera* eventCamera);
    // Distance of a hit on the canvas: zero for overlay, else from the camera to the canvas.
    static float HitDistance(const Canvas* canvas, Camera* eventCamera);

  private:
    bool m_ignoreReversedGraphics = true;
    BlockingObjects m_blockingObjects = BlockingObjects::None;
    uint32_t m_blockingMask = 0xFFFFFFFFu;
    std::vector<Graphic*> m_scratch;
};

}  // namespace engine::ui
