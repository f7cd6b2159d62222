#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/MathTypes.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// Physics queries. Each one first brings every collider to where its transform stands now, so a
// query sees objects moved earlier in the same frame. Masks test the bit of each collider's layer.
class Physics {
  public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Queries reach this far at most (the game world is a few metres across).
    static constexpr float kMaxQueryDistance = 1000.0f;

    // First collider along the ray within maxDistance; direction need not be normalized.
    static RaycastHit Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                              uint32_t layerMask = kAllLayers);
    // First collider met by a sphere of the radius swept along the ray. Colliders the sphere already
    // overlaps at the origin are not reported.
    static RaycastHit SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                 float maxDistance = kInfinity, uint32_t layerMask = kAllLayers);
    // Whether a and b interpenetrate when their objects stand at the given poses (their current world
    // scales kept). Bullet's collision margins count as part of the shapes, so shapes a hair apart are
    // not overlapping but a hair inside are. Two exact triangle meshes cannot be tested (false).
    static Penetration ComputePenetration(const Collider& a, const Vec3& positionA, const Quat& rotationA,
                                          const Collider& b, const Vec3& positionB, const Quat& rotationB);
    // Colliders whose world bounds intersect the box.
    static std::vector<Collider*> OverlapBounds(const Bounds& bounds, uint32_t layerMask = kAllLayers);
    static bool CheckBounds(const Bounds& bounds, uint32_t layerMask = kAllLayers);

    static Vec3 Gravity();
    static void SetGravity(const Vec3& gravity);
    // Brings every collider to its transform now (queries and steps do this by themselves).
    static void SyncTransforms();
};

}  // namespace engine
