#pragma once

#include "engine/core/MathTypes.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class RectTransform;

// Screen points against UI rectangles. A null camera is the screen-overlay view.
class RectTransformUtility {
  public:
    // Where the screen point lands in the element's plane, in its local coordinates; false when the
    // view runs along that plane.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vec2& screenPoint,
                                                   const Camera* camera, Vec2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, const Vec2& screenPoint,
                                             const Camera* camera);
    static Vec2 WorldToScreenPoint(const Camera* camera, const Vec3& world);
};

}  // namespace engine::ui
