#pragma once

#include "engine/core/MathTypes.h"

namespace engine {
class Camera;
}

namespace engine::ui {

// What the UI needs of a camera. A null camera is the screen-overlay view: screen pixels are world
// units, seen along +Z.
struct ScreenRay {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
};

class UICamera {
  public:
    static ScreenRay RayThroughScreenPoint(const Camera* camera, const Vec2& screenPoint);
    // Pixels to viewport units (0..1 over the camera's pixel rectangle, or the screen).
    static Vec2 ScreenToViewport(const Camera* camera, const Vec2& screenPoint);
    static Vec3 Position(const Camera* camera);
    static Vec3 Forward(const Camera* camera);
    static Quat Rotation(const Camera* camera);
    static float Depth(const Camera* camera);
    static float NearClip(const Camera* camera);
    static float FarClip(const Camera* camera);
    // Vertical field of view in degrees (0 for the overlay view).
    static float FieldOfView(const Camera* camera);
    // World to clip space.
    static Mat4 ViewProjection(const Camera* camera);
    static Camera* Main();

    // Where a screen point meets the plane through planePoint with this normal; false when the ray
    // runs along the plane.
    static bool IntersectPlane(const ScreenRay& ray, const Vec3& planePoint, const Vec3& normal, Vec3& hit,
                               float& distance);
};

}  // namespace engine::ui
