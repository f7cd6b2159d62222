/*
 * Answers the UI's view questions either from a real camera or, for a null pointer, from fixed
 * overlay values. The overlay answers fit together: the eye is at z = -10000 looking along +Z, and
 * screen pixels are used directly as world x and y. Callers can thus treat both canvas types
 * alike, building a ray and passing it to IntersectPlane.
 */
#include "engine/ui/UICamera.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/input/Input.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"

namespace engine::ui {

namespace {
// The overlay view looks along +Z from far in front of the canvas plane.
constexpr float kOverlayEye = -10000.0f;
}  // namespace

ScreenRay UICamera::RayThroughScreenPoint(const Camera* camera, const Vec2& p) {
    if (!camera)
        return ScreenRay{Vec3(p.x, p.y, kOverlayEye), Vec3(0.0f, 0.0f, 1.0f)};
    Ray ray = camera->ScreenPointToRay(Vec3(p, 0.0f));
    return ScreenRay{ray.origin, ray.direction};
}

Vec2 UICamera::ScreenToViewport(const Camera* camera, const Vec2& p) {
    if (camera) {
        Vec3 v = camera->ScreenToViewportPoint(Vec3(p, 0.0f));
        return Vec2(v.x, v.y);
    }
    float w = float(Screen::Width()), h = float(Screen::Height());
    // A screen without size yields 0 instead of a division by zero.
    return Vec2(w > 0.0f ? p.x / w : 0.0f, h > 0.0f ? p.y / h : 0.0f);
}

Vec3 UICamera::Position(const Camera* camera) {
    return camera ? camera->GetTransform()->Position() : Vec3(0.0f, 0.0f, kOverlayEye);
}

Vec3 UICamera::Forward(const Camera* camera) {
    return camera ? camera->GetTransform()->Forward() : Vec3(0.0f, 0.0f, 1.0f);
}

Quat UICamera::Rotation(const Camera* camera) {
    return camera ? camera->GetTransform()->Rotation() : Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

float UICamera::Depth(const Camera* camera) {
    return camera ? camera->m_depth : 0.0f;
}

float UICamera::NearClip(const Camera* camera) {
    return camera ? camera->m_nearClipPlane : 0.0f;
}

float UICamera::FarClip(const Camera* camera) {
    // Twice the eye distance, 20000, which puts the plane z = 0 midway in the range.
    return camera ? camera->m_farClipPlane : -2.0f * kOverlayEye;
}

float UICamera::FieldOfView(const Camera* camera) {
    return camera ? camera->m_fieldOfView : 0.0f;
}

Mat4 UICamera::ViewProjection(const Camera* camera) {
    if (camera)
        return camera->ViewProjection();
    float w = float(Screen::Width()), h = float(Screen::Height());
    // Maps pixel (0, 0) to clip (-1, -1) and (w, h) to (1, 1); only z within 1 of the canvas plane
    // is inside the clip range.
    return glm::ortho(0.0f, w, 0.0f, h, -1.0f, 1.0f);
}

Camera* UICamera::Main() {
    return Camera::Main();
}

bool UICamera::IntersectPlane(const ScreenRay& ray, const Vec3& planePoint, const Vec3& normal, Vec3& hit,
                              float& distance) {
    float facing = glm::dot(ray.direction, normal);
    // A nearly parallel ray would divide by almost zero; hit and distance are then left unchanged.
    if (std::fabs(facing) < 1e-6f)
        return false;
    // Measured in lengths of ray.direction. It is negative when the plane lies behind the origin,
    // and the result is still true, so callers that care must check the sign.
    distance = glm::dot(planePoint - ray.origin, normal) / facing;
    hit = ray.origin + ray.direction * distance;
    return true;
}

}  // namespace engine::ui
