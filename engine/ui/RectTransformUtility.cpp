/*
 * Converts between screen pixels and UI planes. A screen point becomes a ray, the ray is
 * intersected with the element's plane, and the hit is taken into local space, where the pivot is
 * the origin and Rect() can test it. Projection runs the other way, from world to pixels.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/input/Input.h"
#include "engine/object/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICamera.h"

namespace engine::ui {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                              const Vec2& screenPoint, const Camera* camera,
                                                              Vec2& localPoint) {
    if (!rect)
        return false;
    Transform* t = rect->GetTransform();
    ScreenRay ray = UICamera::RayThroughScreenPoint(camera, screenPoint);
    Vec3 hit;
    float distance = 0.0f;
    if (!UICamera::IntersectPlane(ray, t->Position(), t->Forward(), hit, distance))
        return false;
    Vec3 local = t->InverseTransformPoint(hit);
    localPoint = Vec2(local.x, local.y);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const Vec2& screenPoint,
                                                        const Camera* camera) {
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local))
        return false;
    return rect->Rect().Contains(local);
}

Vec2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vec3& world) {
    if (!camera)
        return Vec2(world.x, world.y);
    Vec4 clip = UICamera::ViewProjection(camera) * Vec4(world, 1.0f);
    // A w of zero cannot be divided by, so such a point reports the origin.
    if (clip.w == 0.0f)
        return Vec2(0.0f);
    Vec2 ndc = Vec2(clip.x, clip.y) / clip.w;
    // Maps -1..1 to 0..1 and then to pixels: an x of 0.5 on a 1920-pixel-wide screen becomes 0.75,
    // so pixel 1440.
    return (ndc * 0.5f + Vec2(0.5f)) * Vec2(float(Screen::Width()), float(Screen::Height()));
}

}  // namespace engine::ui
