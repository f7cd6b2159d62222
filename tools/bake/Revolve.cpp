/*
 * Spins the flat profile around the Y axis: a profile point's x becomes the distance along
 * Outward(u), its y the height.
 */
#include "tools/bake/Revolve.h"

#include <cmath>

namespace bake {

namespace {
constexpr float kTwoPi = 6.28318530718f;
}

// A quarter turn, u = 0.25, gives (-1, 0, 0).
glm::vec3 Revolve::Outward(float u) {
    const float a = kTwoPi * u;
    return {-std::sin(a), 0.0f, std::cos(a)};
}

glm::vec3 Revolve::Point(float u, float s, float d) const {
    const glm::vec2 p = m_profile.At(s, d);
    const glm::vec3 out = Outward(u);
    return {out.x * p.x, p.y, out.z * p.x};
}

glm::vec3 Revolve::Normal(float u, float s) const {
    const glm::vec2 n = m_profile.Normal(s);
    const glm::vec3 out = Outward(u);
    return {out.x * n.x, n.y, out.z * n.x};
}

}  // namespace bake
