/*
 * Gives the play scene's manager its helpers that need no instance: stage names, the projection of
 * a screen point onto a depth plane, the test for UI under the pointer, and mesh volume. The shard
 * stage projects the pointer every frame it runs, and makes the UI test before a press may pick a
 * shard. The static plane is set anew in each projection, so calls do not depend on one another.
 */
#include "game/level/LevelManager.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/ui/EventSystem.h"
#include "game/level/LoadLevel.h"

namespace Potwise {

using engine::Vec3;

const char* StateName(LevelManager::STATE state) {
    switch (state) {
        case LevelManager::STATE::FIX:
            return "FIX";
        case LevelManager::STATE::FIRE:
            return "FIRE";
        case LevelManager::STATE::SPRAY:
            return "SPRAY";
        case LevelManager::STATE::INVALID:
            break;
    }
    return "INVALID";
}

Vec3 LevelManager::GetWorldPositionOnPlane(const Vec3& screenPosition, float z) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        engine::Log::Error("GetWorldPositionOnPlane: there is no main camera");
        return Vec3(0.0f, 0.0f, z);
    }
    // 1. The main camera's ray through the screen point.
    engine::Ray ray = camera->ScreenPointToRay(Vec3(screenPosition.x, screenPosition.y, 0.0f));
    // 2. The plane of all points at depth z.
    _plane = engine::Plane(Vec3(0.0f, 0.0f, 1.0f), Vec3(0.0f, 0.0f, z));
    // 3. The ray's point at the signed distance, whether or not the plane lies ahead.
    float enter = 0.0f;
    _plane.Raycast(ray, enter);
    return ray.GetPoint(enter);
}

bool LevelManager::IsPointerOverUIObject() {
    Vec3 pointer = engine::Input::MousePosition();
    engine::ui::PointerEventData event;
    event.position = engine::Vec2(pointer.x, pointer.y);
    std::vector<engine::ui::RaycastResult> results;
    engine::ui::EventSystem::RaycastAll(event, results);
    return !results.empty();
}

float LevelManager::VolumeOfMesh(const engine::Mesh& mesh) {
    return VolumeOfMesh(mesh.Vertices(), mesh.Triangles());
}

float LevelManager::VolumeOfMesh(const std::vector<Vec3>& positions, const std::vector<uint32_t>& indices) {
    if (indices.empty())
        return 0.0f;
    // Every index is checked before any position is read, so one bad index gives 0 and not a
    // partial sum.
    for (uint32_t i : indices) {
        if (i >= positions.size()) {
            engine::Log::Error("VolumeOfMesh: a triangle names a vertex the mesh does not have");
            return 0.0f;
        }
    }
    // The apex: the mean of the positions, once per use in the index list.
    Vec3 o(0.0f);
    for (uint32_t i : indices)
        o += positions[i];
    o /= static_cast<float>(indices.size());
    float volume = 0.0f;
    // Each triangle forms a tetrahedron with the apex. For a closed mesh the signed parts outside
    // the surface cancel, so any apex would do. One or two leftover indices are ignored.
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        volume += SignedVolumeOfTriangle(positions[indices[i]], positions[indices[i + 1]],
                                         positions[indices[i + 2]], o);
    // The winding of the triangles decides the sign of the sum, so it is dropped here.
    return std::fabs(volume);
}

float LevelManager::SignedVolumeOfTriangle(const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec3& o) {
    // With o at the origin and the corners one unit along x, y and z, this gives 1/6; swapping two
    // corners gives -1/6.
    return glm::dot(glm::cross(p1 - o, p2 - o), p3 - o) / 6.0f;
}

}  // namespace Potwise
