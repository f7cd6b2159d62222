/*
 * Answers ray, sphere, penetration and bounds queries against the one PhysicsWorld. Ray and sphere
 * casts check their input, sync the colliders, let Bullet search with a callback that filters by
 * layer and remembers the triangle, then turn the hit fraction into a distance. The penetration
 * test places temporary objects at the asked poses, and the bounds test walks the registered
 * colliders itself. Unusable input or a miss returns the default result.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/object/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

Collider* ColliderOf(const btCollisionObject* object) {
    // The user pointer is set to the owning collider when PhysicsWorld builds the body.
    return object ? static_cast<Collider*>(object->getUserPointer()) : nullptr;
}

bool PassesMask(const btBroadphaseProxy* proxy, uint32_t mask) {
    Collider* c = ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return c && (c->LayerBit() & mask) != 0;
}

// Closest hit along a ray, among colliders on the mask's layers, keeping the triangle that was hit.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    uint32_t mask;
    int triangle = -1;
    RayCallback(const btVector3& from, const btVector3& to, uint32_t layerMask)
        : ClosestRayResultCallback(from, to), mask(layerMask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Bullet's own group and mask test runs first; the layer test can only narrow it further.
        return ClosestRayResultCallback::needsCollision(proxy) && PassesMask(proxy, mask);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // Bullet reports a hit here only if it is no farther than the closest so far, so the last
        // value stored belongs to the final closest hit. Shapes that give no triangle information
        // reset it to -1.
        triangle = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
};

// Closest hit of a swept sphere; objects it overlaps where it starts are passed over.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    uint32_t mask;
    int triangle = -1;
    SweepCallback(const btVector3& from, const btVector3& to, uint32_t layerMask)
        : ClosestConvexResultCallback(from, to), mask(layerMask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ClosestConvexResultCallback::needsCollision(proxy) && PassesMask(proxy, mask);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // A fraction of zero or less means the sphere touches the object before moving. Returning
        // the unchanged closest fraction drops this hit without shortening the search, so
        // colliders farther along can still be found.
        if (result.m_hitFraction <= 0.0f)
            return m_closestHitFraction;
        triangle = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
};

// The deepest contact between two objects, its normal turned to point from the second toward the first.
struct PairCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* first;
    // Infinity stands for no contact reported, and any real contact is smaller.
    float distance = std::numeric_limits<float>::infinity();
    btVector3 normal{0, 0, 0};
    explicit PairCallback(const btCollisionObject* a) : first(a) {}
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() < distance) {
            distance = point.getDistance();
            // Bullet's normal points from its second object toward its first, and it may take the
            // pair in either order. The normal is kept when wrap0 is our first object and negated
            // otherwise.
            normal = wrap0->getCollisionObject() == first ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        }
        return 0;
    }
};

// The query's reach and unit direction; false when there is nothing to trace.
bool PrepareRay(const Vec3& direction, float maxDistance, Vec3& unit, float& reach) {
    float length = glm::length(direction);
    // The comparisons are written negated so that NaN fails them too; a NaN length or distance
    // would slip through a plain "less than" test.
    if (!(length > 1e-12f) || !std::isfinite(length) || !(maxDistance > 0.0f))
        return false;
    unit = direction / length;
    // The default infinite distance becomes 1000 here, because an infinite end point could not be
    // traced.
    reach = std::min(maxDistance, Physics::kMaxQueryDistance);
    return true;
}

void FillTextureCoord(RaycastHit& hit, int triangle) {
    if (triangle < 0)
        return;
    // The index is stored even if the texture lookup below fails, in which case textureCoord keeps
    // its default.
    hit.triangleIndex = triangle;
    const Transform* t = hit.collider->GetTransform();
    Vec3 scale = t->LossyScale();
    // Mesh space: undo the object's pose, then its scale.
    Vec3 local = glm::inverse(t->Rotation()) * (hit.point - t->Position());
    // An axis scaled to almost nothing keeps its undivided value instead of producing infinity or
    // NaN.
    auto safeDiv = [](float a, float b) { return std::abs(b) < 1e-12f ? a : a / b; };
    local = Vec3(safeDiv(local.x, scale.x), safeDiv(local.y, scale.y), safeDiv(local.z, scale.z));
    Vec2 uv;
    if (hit.collider->TextureCoordAt(triangle, local, uv))
        hit.textureCoord = uv;
}

}  // namespace

RaycastHit Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                            uint32_t layerMask) {
    RaycastHit hit;
    Vec3 unit;
    float reach;
    if (!PrepareRay(direction, maxDistance, unit, reach))
        return hit;
    PhysicsWorld& world = PhysicsWorld::Get();
    // Bullet searches its own copies of the poses, so without this sync the ray would test objects
    // where they stood before their latest move.
    world.SyncTransforms();
    btVector3 from = ToBullet(origin), to = ToBullet(origin + unit * reach);
    RayCallback callback(from, to, layerMask);
    world.Bullet().rayTest(from, to, callback);
    if (!callback.hasHit())
        return hit;
    hit.collider = ColliderOf(callback.m_collisionObject);
    // The fraction runs from 0 to 1 over the traced segment: with a reach of 1000, a fraction of
    // 0.005 is a distance of 5.
    hit.distance = callback.m_closestHitFraction * reach;
    hit.point = origin + unit * hit.distance;
    hit.normal = glm::normalize(FromBullet(callback.m_hitNormalWorld));
    FillTextureCoord(hit, callback.triangle);
    return hit;
}

RaycastHit Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                               uint32_t layerMask) {
    RaycastHit hit;
    Vec3 unit;
    float reach;
    // Like the checks in PrepareRay, this form also refuses a NaN radius.
    if (!PrepareRay(direction, maxDistance, unit, reach) || !(radius > 0.0f))
        return hit;
    PhysicsWorld& world = PhysicsWorld::Get();
    world.SyncTransforms();
    btSphereShape sphere(radius);
    // Both ends have the same rotation, so the sweep is a pure translation.
    btTransform from(btQuaternion::getIdentity(), ToBullet(origin));
    btTransform to(btQuaternion::getIdentity(), ToBullet(origin + unit * reach));
    SweepCallback callback(from.getOrigin(), to.getOrigin(), layerMask);
    world.Bullet().convexSweepTest(&sphere, from, to, callback);
    if (!callback.hasHit())
        return hit;
    hit.collider = ColliderOf(callback.m_hitCollisionObject);
    // This is how far the sphere's centre travels before contact, whereas the point below lies
    // where the surfaces touch. The two therefore differ from a ray's, where the point is exactly
    // this far from the origin.
    hit.distance = callback.m_closestHitFraction * reach;
    hit.point = FromBullet(callback.m_hitPointWorld);
    hit.normal = glm::normalize(FromBullet(callback.m_hitNormalWorld));
    if (callback.triangle >= 0)
        hit.triangleIndex = callback.triangle;
    return hit;
}

Penetration Physics::ComputePenetration(const Collider& a, const Vec3& positionA, const Quat& rotationA,
                                        const Collider& b, const Vec3& positionB, const Quat& rotationB) {
    Penetration result;
    PhysicsWorld& world = PhysicsWorld::Get();
    // PreparedBody syncs just this collider and returns null if it is not in the world, so a
    // disabled collider never counts as overlapping.
    auto* bodyA = world.PreparedBody(a);
    auto* bodyB = world.PreparedBody(b);
    if (!bodyA || !bodyB || (!a.CanMove() && !b.CanMove()))
        return result;
    // Stand-ins at the asked poses, sharing the colliders' shapes; the colliders themselves stay put.
    btCollisionObject objectA, objectB;
    // The shapes are borrowed from the real bodies and already carry the current world scale, so
    // only the poses need to be set.
    objectA.setCollisionShape(bodyA->getCollisionShape());
    objectB.setCollisionShape(bodyB->getCollisionShape());
    objectA.setWorldTransform(
        PhysicsWorld::BodyPose(a, positionA, rotationA, a.GetTransform()->LossyScale()));
    objectB.setWorldTransform(
        PhysicsWorld::BodyPose(b, positionB, rotationB, b.GetTransform()->LossyScale()));
    PairCallback callback(&objectA);
    world.Bullet().contactPairTest(&objectA, &objectB, callback);
    // Negative distances are depths. A separation of zero or more, and the infinity left when
    // there was no contact, both end here.
    if (!(callback.distance < 0.0f))
        return result;
    result.overlapping = true;
    // A contact distance of -0.02 is reported as a depth of 0.02, with the direction pointing from
    // b toward a.
    result.distance = -callback.distance;
    result.direction = glm::normalize(FromBullet(callback.normal));
    return result;
}

std::vector<Collider*> Physics::OverlapBounds(const Bounds& bounds, uint32_t layerMask) {
    PhysicsWorld& world = PhysicsWorld::Get();
    world.SyncTransforms();
    std::vector<Collider*> found;
    for (Collider* c : world.Colliders()) {
        // InWorld comes first because a collider outside the world, such as one with an unusable
        // mesh, still reports an empty box at its object's position that could intersect.
        if (c->InWorld() && (c->LayerBit() & layerMask) && c->GetBounds().Intersects(bounds))
            found.push_back(c);
    }
    return found;
}

bool Physics::CheckBounds(const Bounds& bounds, uint32_t layerMask) {
    // This builds the whole list just to see whether it is empty, so it costs as much as
    // OverlapBounds.
    return !OverlapBounds(bounds, layerMask).empty();
}

Vec3 Physics::Gravity() {
    return PhysicsWorld::Get().Gravity();
}

void Physics::SetGravity(const Vec3& gravity) {
    PhysicsWorld::Get().SetGravity(gravity);
}

void Physics::SyncTransforms() {
    PhysicsWorld::Get().SyncTransforms();
}

}  // namespace engine
