#pragma once

#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {
template <class S>
class FieldList;
}  // namespace engine

namespace engine {
class Camera;
}

namespace engine::ui {

class Graphic;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// A surface the UI is laid out and drawn on. A root canvas in screen-overlay mode covers the screen in
// pixels (its units scaled by its CanvasScaler); in camera mode it stands at the plane distance in front
// of its camera and fills its view; in world space it stays where it is placed. Canvases draw in
// sorting order, then in hierarchy order.
class Canvas : public Component {
  public:
    // The authored fields, for scene and prefab files.
    static void Fields(FieldList<Canvas>& f);

    Canvas() = default;
    Canvas& operator=(const Canvas& other);

    RenderMode GetRenderMode() const { return m_renderMode; }
    void SetRenderMode(RenderMode mode) { m_renderMode = mode; }
    Camera* WorldCamera() const { return m_worldCamera.Get(); }
    void SetWorldCamera(Camera* camera);
    float PlaneDistance() const { return m_planeDistance; }
    void SetPlaneDistance(float d) { m_planeDistance = d; }
    // A nested canvas keeps its parent's sorting order unless it overrides it.
    bool OverrideSorting() const { return m_overrideSorting; }
    void SetOverrideSorting(bool on) { m_overrideSorting = on; }
    int SortingOrder() const;
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    // Place in the last drawing order of all canvases.
    int RenderOrder() const { return m_renderOrder; }
    // Canvas units to screen pixels.
    float ScaleFactor() const;

    bool IsRootCanvas() const;
    Canvas* RootCanvas() const;
    // The camera that sees this canvas: none for overlay (and camera mode without a camera).
    Camera* ViewCamera() const;
    RectTransform* GetRectTransform() const;

    // Registered graphics in the order they were registered.
    const std::vector<Graphic*>& Graphics() const { return m_graphics; }

    // Fits a root canvas to the screen, brings the layout of its elements up to date and gives every
    // graphic its depth. Drawing and hit testing call it first; it is cheap when nothing changed.
    void UpdateLayout();

    // Every enabled canvas, and all of them brought up to date and sorted for drawing.
    static const std::vector<Canvas*>& All();
    static std::vector<Canvas*> UpdateAllForDrawing();
    // The nearest canvas on the object or above it.
    static Canvas* FindFor(const Component* component);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class Graphic;
    void Register(Graphic* g);
    void Unregister(Graphic* g);
    void FitToScreen();
    void AssignDepths();

    RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> m_worldCamera;
    float m_planeDistance = 100.0f;
    bool m_overrideSorting = false;
    int m_sortingOrder = 0;
    // Runtime state.
    int m_renderOrder = 0;
    std::vector<Graphic*> m_graphics;
};

}  // namespace engine::ui
