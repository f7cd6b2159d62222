#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "tools/bake/Profile.h"

namespace bake {

// The pot as a surface of revolution in engine space: u (0..1) goes once around the Y axis, starting
// at the back (+Z) and passing the front (-Z, towards the camera) at u = 0.5, left to right as seen
// from the front; s is the arc length along the profile; d the depth into the wall.
class Revolve {
  public:
    explicit Revolve(const Profile& profile) : m_profile(profile) {}

    const Profile& GetProfile() const { return m_profile; }
    glm::vec3 Point(float u, float s, float d) const;
    // Outward normal of the outer surface at (u, s); the inner surface faces the other way.
    glm::vec3 Normal(float u, float s) const;
    // Horizontal outward direction at u.
    static glm::vec3 Outward(float u);

  private:
    const Profile& m_profile;
};

}  // namespace bake
