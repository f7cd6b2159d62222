#pragma once

#include <memory>

#include "engine/core/MathTypes.h"
#include "engine/object/Component.h"
#include "engine/render/Ray.h"
#include "engine/render/Rect.h"

namespace engine {
template <class S>
class FieldList;
}  // namespace engine

namespace engine {

class RenderTexture;

enum class CameraClearFlags { SolidColor, DepthOnly, Nothing };

// How a camera maps world points to its screen (as Camera::WorldToScreenPoint does), with the
// camera's part worked out once: for the many points a frame's UI maps.
struct ScreenMapping {
    Quat toCamera{1.0f, 0.0f, 0.0f, 0.0f};  // the inverse of the camera's rotation
    Vec3 position{0.0f};
    float tanHalf = 1.0f, aspect = 1.0f;
    Rect pixels;

    Vec3 ToViewport(const Vec3& world) const;
    Vec3 ToScreen(const Vec3& world) const;
};

// A perspective camera looking along its object's +Z. Screen points are pixels from the bottom-left
// corner of the screen (or of its target texture), with z the distance in front of the camera in
// world units; viewport points are 0..1 over the camera's pixel rectangle.
class Camera : public Component {
  public:
    // The authored fields, for scene and prefab files.
    static void Fields(FieldList<Camera>& f);

    // The main camera: the first enabled one marked main, else the first enabled camera; none when
    // there is no enabled camera.
    static Camera* Main();
    // Enabled cameras in drawing order (render-texture cameras first, then by depth).
    static std::vector<Camera*> AllCameras();

    // Drawing order among cameras; higher draws later (on top).
    float m_depth = 0.0f;
    // Vertical field of view in degrees.
    float m_fieldOfView = 60.0f;
    float m_nearClipPlane = 0.3f;
    float m_farClipPlane = 1000.0f;
    CameraClearFlags m_clearFlags = CameraClearFlags::SolidColor;
    // Authored as a display colour.
    Vec4 m_backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Normalised part of the target the camera draws into.
    Rect m_rect{0.0f, 0.0f, 1.0f, 1.0f};
    // Bit per object layer; everything by default.
    uint32_t m_cullingMask = 0xFFFFFFFFu;
    // Draws into this texture instead of the screen.
    std::shared_ptr<RenderTexture> m_targetTexture;
    bool m_isMain = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    int TargetWidth() const;
    int TargetHeight() const;
    // The camera's part of its target, in pixels.
    Rect PixelRect() const;
    float Aspect() const;

    Mat4 WorldToCameraMatrix() const;
    Mat4 ProjectionMatrix() const;
    Mat4 ViewProjection() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    // The ray from the near plane through a screen pixel (z ignored).
    Ray ScreenPointToRay(const Vec3& screenPoint) const;
    Ray ViewportPointToRay(const Vec3& viewportPoint) const;
    // Pixels with z = distance in front of the camera (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    ScreenMapping MappingToScreen() const;
    Vec3 ScreenToWorldPoint(const Vec3& screenPoint) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewportPoint) const;
    Vec3 ScreenToViewportPoint(const Vec3& screenPoint) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewportPoint) const;
};

}  // namespace engine
