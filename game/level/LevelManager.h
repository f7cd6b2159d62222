#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/Ray.h"

namespace engine {
class Mesh;
}

namespace Potwise {

// The level flow's manager. For now it holds the shared picking and measuring operations.
class LevelManager {
  public:
    // Scratch plane of GetWorldPositionOnPlane; carries nothing between calls.
    inline static engine::Plane _plane;

    // The point where the main camera's ray through the screen point (pixels; z ignored) meets the
    // plane of depth z. A ray parallel to the plane gives its origin; a plane behind the camera gives
    // a point behind it. Without a main camera: the refusal is logged and (0, 0, z) returned.
    static engine::Vec3 GetWorldPositionOnPlane(const engine::Vec3& screenPosition, float z);
    // Whether a UI element takes touches under the pointer now.
    static bool IsPointerOverUIObject();
    // The volume enclosed by a closed mesh in cubic mesh units, never negative; 0 for an empty mesh.
    static float VolumeOfMesh(const engine::Mesh& mesh);
    static float VolumeOfMesh(const std::vector<engine::Vec3>& positions,
                              const std::vector<uint32_t>& indices);
    // Signed volume of the tetrahedron of a triangle and the apex o.
    static float SignedVolumeOfTriangle(const engine::Vec3& p1, const engine::Vec3& p2,
                                        const engine::Vec3& p3, const engine::Vec3& o);
};

}  // namespace Potwise
