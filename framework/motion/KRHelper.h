#pragma once

#include "framework/motion/ChildSearch.h"

#include <string>
#include <string_view>

#include <glm/vec3.hpp>

namespace KR {

// The studio's scene helpers: the same angle functions as Tesmoor::Helper, plus the store and link
// operations. Addresses and the package identifier are settings ("storeAppLinkPattern",
// "applicationIdentifier", "storeDeveloperPage", "socialPage"); links open through the application's
// address service.
class KRHelper {
  public:
    static bool IsOnline();

    static float GetAngle(const glm::vec3& vDir, const glm::vec3& forwardDir);
    static float GetAngle(const glm::vec3& fromPos, const glm::vec3& toPos, const glm::vec3& forwardDir);
    static float GetPositiveAngle(float angle);
    static float GetNegativeAngle(float angle);
    // One wrap step into -180..180 (inputs beyond +-540 stay outside).
    static float GetNormalAngle(float angle);

    // The first descendant (depth first, children in order; obj itself excluded) named exactly `name`
    // that carries a T, or none.
    template <class T>
    static T* FindChildRecursive(const engine::GameObject* obj, const std::string& name) {
        return motion_detail::FindChildRecursive<T>(obj, name);
    }

    // The store's page of this game: the address pattern with "{0}" replaced by the package identifier.
    // Empty when no pattern is configured.
    static std::string GetAppLink();
    // Opens the store page when force is set and tells whether it did; otherwise opens nothing.
    static bool RateUs(bool force);
    // Opens overrideLink, or the studio's developer page in the store when it is empty.
    static void MoreGames(std::string_view overrideLink = {});
    // Opens the studio's page on the social network.
    static void OpenSocialPage();
    // Friend invitations need the social network's app-invite service, which this game does not use;
    // both calls are accepted and do nothing.
    static void InviteFriends(std::string_view title, std::string_view message, std::string_view action,
                              std::string_view deepLink);
    static void InviteFriends();
};

}  // namespace KR
