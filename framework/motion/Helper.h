#pragma once

#include <string>

#include "framework/motion/ChildSearch.h"

#include <glm/vec3.hpp>

namespace Tesmoor {

// Scene helpers: reachability, signed and wrapped angles (degrees).
class Helper {
  public:
    // True unless the platform reports that the internet is not reachable.
    static bool IsOnline();

    // Signed angle in degrees from forwardDir (a unit vector) to vDir; the sign tells the side: with
    // forward +y, a direction toward +x is negative and one toward -x positive.
    static float GetAngle(const glm::vec3& vDir, const glm::vec3& forwardDir);
    static float GetAngle(const glm::vec3& fromPos, const glm::vec3& toPos, const glm::vec3& forwardDir);

    // -180..0 becomes 180..360.
    static float GetPositiveAngle(float angle);
    // Above 180 becomes negative.
    static float GetNegativeAngle(float angle);
    static glm::vec3 GetNegativeAngle(const glm::vec3& angles);
    // One wrap step into -180..180 (inputs beyond +-540 stay outside).
    static float GetNormalizeAngle(float angle);

    // The first descendant (depth first, children in order; obj itself excluded) named exactly `name`
    // that carries a T, or none.
    template <class T>
    static T* FindChildRecursive(const engine::GameObject* obj, const std::string& name) {
        return motion_detail::FindChildRecursive<T>(obj, name);
    }
};

}  // namespace Tesmoor
