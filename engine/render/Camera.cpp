/*
 * Maps points between the world, the viewport and pixels for a perspective camera, and orders the
 * enabled cameras for drawing. Cameras join a shared set when enabled and leave it when disabled
 * or destroyed; Main and AllCameras read that set. The target's size flows through PixelRect into
 * the aspect and the screen mappings, which go by way of viewport coordinates.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/input/Input.h"
#include "engine/object/EnabledSet.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/RenderTexture.h"

namespace engine {
Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* c : EnabledSet<Camera>::Active()) {
        if (c->m_isMain)
            return c;
        if (!first)
            first = c;
    }
    return first;
}

std::vector<Camera*> Camera::AllCameras() {
    // Sorting a copy leaves the set's own order, which Main depends on, untouched; cameras that
    // tie keep that order.
    std::vector<Camera*> cameras = EnabledSet<Camera>::Active();
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        // Depth counts only within a group: a texture camera at depth 5 still comes before a
        // screen camera at depth -1.
        bool at = a->m_targetTexture != nullptr, bt = b->m_targetTexture != nullptr;
        if (at != bt)
            return at;
        return a->m_depth < b->m_depth;
    });
    return cameras;
}

void Camera::OnEnable() {
    EnabledSet<Camera>::Join(this);
}
void Camera::OnDisable() {
    EnabledSet<Camera>::Leave(this);
}
void Camera::OnDestroy() {
    EnabledSet<Camera>::Leave(this);
}

int Camera::TargetWidth() const {
    return m_targetTexture ? m_targetTexture->Width() : Screen::Width();
}
int Camera::TargetHeight() const {
    return m_targetTexture ? m_targetTexture->Height() : Screen::Height();
}

Rect Camera::PixelRect() const {
    const float w = static_cast<float>(TargetWidth()), h = static_cast<float>(TargetHeight());
    // A rect of {0.5, 0, 0.5, 1} on an 800 x 600 target gives {400, 0, 400, 600}, so an aspect of
    // 0.667.
    return {m_rect.x * w, m_rect.y * h, m_rect.width * w, m_rect.height * h};
}

float Camera::Aspect() const {
    Rect r = PixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Mat4 Camera::WorldToCameraMatrix() const {
    // The camera's own frame, without scale: +X right, +Y up, +Z forward.
    const Transform* t = GetTransform();
    return glm::inverse(ComposeTRS(t->Position(), t->Rotation(), Vec3(1.0f)));
}

Mat4 Camera::ProjectionMatrix() const {
    // Left-handed: camera-space +Z goes into the screen; GL's clip depth -1..1.
    return glm::perspectiveLH_NO(glm::radians(m_fieldOfView), Aspect(), m_nearClipPlane, m_farClipPlane);
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& p) const {
    Rect r = PixelRect();
    return {(p.x - r.x) / std::max(r.width, 1e-6f), (p.y - r.y) / std::max(r.height, 1e-6f), p.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& p) const {
    Rect r = PixelRect();
    return {r.x + p.x * r.width, r.y + p.y * r.height, p.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& p) const {
    // A point at distance z in front of the camera, on the line through that viewport point.
    const float tanHalf = std::tan(glm::radians(m_fieldOfView) * 0.5f);
    // With a 60 degree field of view (tanHalf 0.577) and aspect 2, viewport (1, 0.5) at z = 10
    // becomes (11.5, 0, 10) in the camera's frame.
    const Vec3 local((p.x * 2.0f - 1.0f) * tanHalf * Aspect() * p.z, (p.y * 2.0f - 1.0f) * tanHalf * p.z,
                     p.z);
    const Transform* t = GetTransform();
    return t->Position() + t->Rotation() * local;
}

Vec3 ScreenMapping::ToViewport(const Vec3& world) const {
    const Vec3 local = toCamera * (world - position);
    const float z = local.z;
    // A point level with the camera has no projection, so it maps to the centre with z = 0 instead
    // of dividing by zero.
    if (std::fabs(z) < 1e-7f)
        return {0.5f, 0.5f, 0.0f};
    // Undoes ViewportToWorldPoint. Behind the camera the negative z mirrors x and y, so a caller
    // must check z's sign before trusting the position.
    return {local.x / (z * tanHalf * aspect) * 0.5f + 0.5f, local.y / (z * tanHalf) * 0.5f + 0.5f, z};
}

Vec3 ScreenMapping::ToScreen(const Vec3& world) const {
    const Vec3 p = ToViewport(world);
    return {pixels.x + p.x * pixels.width, pixels.y + p.y * pixels.height, p.z};
}

ScreenMapping Camera::MappingToScreen() const {
    const Transform* t = GetTransform();
    const Rect r = PixelRect();
    // These values are a snapshot: a mapping kept after the camera moves, turns or changes its
    // rectangle gives outdated points.
    return {glm::inverse(t->Rotation()), t->Position(), std::tan(glm::radians(m_fieldOfView) * 0.5f),
            r.height > 0.0f ? r.width / r.height : 1.0f, r};
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    return MappingToScreen().ToViewport(world);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& p) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(p));
}
Vec3 Camera::WorldToScreenPoint(const Vec3& w) const {
    return MappingToScreen().ToScreen(w);
}

Ray Camera::ViewportPointToRay(const Vec3& p) const {
    const Vec3 nearPoint = ViewportToWorldPoint({p.x, p.y, m_nearClipPlane});
    // A second point one unit deeper on the same line of sight gives the direction; the difference
    // has length 1 only at the viewport's centre.
    const Vec3 farPoint = ViewportToWorldPoint({p.x, p.y, m_nearClipPlane + 1.0f});
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(const Vec3& p) const {
    return ViewportPointToRay(ScreenToViewportPoint(p));
}

}  // namespace engine
