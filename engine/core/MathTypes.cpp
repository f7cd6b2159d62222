#include "engine/core/MathTypes.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

namespace engine {
namespace rotation {

Quat FromEuler(const Vec3& d) {
    Quat qx = AngleAxis(d.x, Vec3(1, 0, 0));
    Quat qy = AngleAxis(d.y, Vec3(0, 1, 0));
    Quat qz = AngleAxis(d.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

float WrapDegrees(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    if (w < 0.0f)
        w += 360.0f;
    if (w >= 360.0f)
        w -= 360.0f;
    return w;
}

Vec3 ToEuler(const Quat& q) {
    // R = Ry * Rx * Rz gives: m12 = -sin x, m02 = sin y cos x, m22 = cos y cos x,
    // m10 = cos x sin z, m11 = cos x cos z (row, column).
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; };
    float sx = -at(1, 2);
    sx = std::fmax(-1.0f, std::fmin(1.0f, sx));
    float x = std::asin(sx);
    float y;
    float z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: roll and yaw share an axis; put it all in yaw.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0.0f;
    }
    return Vec3(WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z)));
}

Quat AngleAxis(float degrees, const Vec3& axis) {
    float len = glm::length(axis);
    if (len < 1e-8f)
        return Quat(1, 0, 0, 0);
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-8f)
        return Quat(1, 0, 0, 0);
    Vec3 z = forward / len;
    Vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) {
        // Up and forward are parallel: any right vector will do, pick a stable one.
        x = glm::cross(std::fabs(z.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), z);
    }
    x = glm::normalize(x);
    Vec3 y = glm::cross(z, x);
    glm::mat3 m(x, y, z);
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace rotation

Mat4 ComposeTRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    Mat4 m = glm::translate(Mat4(1.0f), position);
    m = m * glm::mat4_cast(rotation);
    return glm::scale(m, scale);
}

}  // namespace engine
