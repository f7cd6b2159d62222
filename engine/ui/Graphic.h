#pragma once

#include "engine/core/MathTypes.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/ui/UIMesh.h"

namespace engine {
template <class S>
class FieldList;
}  // namespace engine

namespace engine {
class Camera;
}

namespace engine::ui {

class Canvas;
class RectTransform;

// Something a canvas draws: registered with the nearest canvas above it while enabled and active,
// with a depth (its place in the canvas's drawing order, higher draws on top; -1 when not drawn).
class Graphic : public Component {
  public:
    // The authored fields, for scene and prefab files.
    static void Fields(FieldList<Graphic>& f);

    Graphic() = default;
    Graphic& operator=(const Graphic& other);

    const Vec4& Color() const { return m_color; }
    void SetColor(const Vec4& c) { m_color = c; }
    // Whether the graphic takes touches.
    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool on) { m_raycastTarget = on; }
    // A colour multiplied in when drawing, for state feedback (buttons) without touching Color().
    const Vec4& Tint() const { return m_tint; }
    void SetTint(const Vec4& t) { m_tint = t; }
    // A scale about the rectangle's centre, for this graphic and the ones below it, applied when drawing
    // only (press feedback).
    float FeedbackScale() const { return m_feedbackScale; }
    void SetFeedbackScale(float s) { m_feedbackScale = s; }

    int Depth() const { return m_depth; }
    Canvas* GetCanvas() const { return m_canvas.Get(); }
    RectTransform* GetRectTransform() const;

    // The colour the vertices get: colour, tint and the alpha of the canvas groups above.
    Vec4 DrawColor() const;

    // The hit filter after the rectangle test: canvas groups that let touches through reject it.
    virtual bool Raycast(const Vec2& screenPoint, const Camera* eventCamera) const;
    // Geometry in the element's local coordinates.
    virtual void PopulateMesh(UIMesh& mesh) = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class Canvas;

    Vec4 m_color{1.0f};
    bool m_raycastTarget = true;
    Vec4 m_tint{1.0f};
    float m_feedbackScale = 1.0f;
    // Runtime state, set by the canvas.
    int m_depth = -1;
    Ref<Canvas> m_canvas;
};

}  // namespace engine::ui
