/*
 * Converts vectors, rotations and poses between the engine's glm types and Bullet's.
 */
#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/core/MathTypes.h"

namespace engine {

inline btVector3 ToBullet(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 FromBullet(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBullet(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat FromBullet(const btQuaternion& q) {
    // Bullet keeps w last while this constructor takes w first; mixing up the order still compiles
    // but gives a different rotation.
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBullet(const Vec3& p, const Quat& q) {
    return btTransform(ToBullet(q), ToBullet(p));
}

}  // namespace engine
