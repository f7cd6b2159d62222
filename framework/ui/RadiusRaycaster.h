#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/object/Object.h"
#include "engine/render/Rect.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
class Canvas;
class Graphic;
}  // namespace engine::ui

namespace KR {

using engine::ui::BlockingObjects;

// The touch hit tester of one page canvas, made for fingers: a control takes a touch that lands within
// a margin around its rectangle, and among several candidates one fixed order of preferences picks
// exactly one. With a RadiusRaycastHandler present the handler asks every enabled one and answers for
// all of them.
class RadiusRaycaster : public engine::ui::BaseRaycaster {
  public:
    static constexpr int kNoEventMaskSet = -1;

    bool m_globalRadiusOverload = false;
    float m_globalRadiusOverloadX = 10.0f;
    float m_globalRadiusOverloadY = 10.0f;
    bool m_debugDrawTouchRadius = false;
    bool ignoreReversedGraphics = true;
    BlockingObjects blockingObjects = BlockingObjects::None;
    uint32_t m_BlockingMask = 0xFFFFFFFFu;

    RadiusRaycaster& operator=(const RadiusRaycaster& other);

    engine::ui::Canvas* canvas();
    engine::Camera* EventCamera() const override;
    int SortOrderPriority() const override;
    int RenderOrderPriority() const override;

    // The event system's entry: answers only while no handler exists (the handler answers for all).
    void Raycast(const engine::ui::PointerEventData& eventData,
                 std::vector<engine::ui::RaycastResult>& resultAppendList) override;
    void RaycastManual(const engine::ui::PointerEventData& eventData,
                       std::vector<engine::ui::RaycastResult>& resultAppendList);

    // The best candidate control of the canvas at the pointer, appended to results (at most one).
    static void Raycast(engine::ui::Canvas* canvas, engine::Camera* eventCamera,
                        const engine::Vec2& pointerPosition, std::vector<engine::ui::Graphic*>& results,
                        const RadiusRaycaster& caster);
    // Negative when g1 ranks first, positive when g2 does, 0 when they tie.
    static int CompareGraphics(engine::ui::Graphic* g1, engine::ui::Graphic* g2, engine::Camera* eventCamera,
                               const engine::Vec2& pointerPosition, const RadiusRaycaster& caster);
    // Whether the pointer lies in the control's effective rectangle (inner border applied, no margin);
    // bestDistances is the squared distance from the pointer to it (1000000 and false for no control).
    static bool IsWithin(engine::ui::Graphic* g, engine::Camera* eventCamera,
                         const engine::Vec2& pointerPosition, const RadiusRaycaster& caster,
                         float& bestDistances);
    static engine::Rect RectTransformToScreenSpace(const engine::ui::RectTransform* rect);

    // The rectangles the tests use, in the control's local coordinates.
    static engine::ui::UIRect EffectiveRect(engine::ui::Graphic* g);
    static engine::ui::UIRect TouchRect(engine::ui::Graphic* g, const RadiusRaycaster& caster);
    // Squared distance from a point to a rectangle: zero inside, per axis the distance to the span.
    static float SquaredDistance(const engine::ui::UIRect& rect, const engine::Vec2& p);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Ref<engine::ui::Canvas> m_Canvas;
    std::vector<engine::ui::Graphic*> m_RaycastResults;
    static std::vector<engine::ui::Graphic*> s_SortedGraphics;
};

}  // namespace KR
