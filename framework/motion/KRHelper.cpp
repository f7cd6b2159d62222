/*
 * Forwards connection and angle queries to Tesmoor::Helper, and turns settings into addresses for
 * the application to open. The settings are read again on each call, so nothing is cached between
 * calls. OpenConfigured and RateUs both log a warning and open nothing when they end up with an
 * empty address; RateUs builds its address with GetAppLink first.
 */
#include "framework/motion/KRHelper.h"

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "framework/motion/Helper.h"

namespace KR {
namespace {

// Opens a configured address; an unset setting is logged and opens nothing.
bool OpenConfigured(std::string_view settingKey) {
    const std::string url = engine::Settings::GetString(settingKey);
    if (url.empty()) {
        engine::Log::Warning(fmt::format("KRHelper: no address configured in \"{}\"", settingKey));
        return false;
    }
    engine::Application::OpenURL(url);
    // True means the address was handed over, not that a page appeared.
    return true;
}

}  // namespace

bool KRHelper::IsOnline() {
    return Tesmoor::Helper::IsOnline();
}

float KRHelper::GetAngle(const glm::vec3& vDir, const glm::vec3& forwardDir) {
    return Tesmoor::Helper::GetAngle(vDir, forwardDir);
}

float KRHelper::GetAngle(const glm::vec3& fromPos, const glm::vec3& toPos, const glm::vec3& forwardDir) {
    return Tesmoor::Helper::GetAngle(fromPos, toPos, forwardDir);
}

float KRHelper::GetPositiveAngle(float angle) {
    return Tesmoor::Helper::GetPositiveAngle(angle);
}

float KRHelper::GetNegativeAngle(float angle) {
    return Tesmoor::Helper::GetNegativeAngle(angle);
}

float KRHelper::GetNormalAngle(float angle) {
    return Tesmoor::Helper::GetNormalizeAngle(angle);
}

std::string KRHelper::GetAppLink() {
    std::string link = engine::Settings::GetString("storeAppLinkPattern");
    const std::string id = engine::Settings::GetString("applicationIdentifier");
    const std::string_view placeholder = "{0}";
    // The search resumes behind the inserted identifier, so an identifier that itself contains
    // "{0}" cannot keep the loop running forever. "a{0}b{0}" with "xy" gives "axybxy"; an empty
    // identifier just removes the marks.
    for (size_t at = link.find(placeholder); at != std::string::npos;
         at = link.find(placeholder, at + id.size()))
        link.replace(at, placeholder.size(), id);
    return link;
}

bool KRHelper::RateUs(bool force) {
    // Without force this returns before any setting is read, so a missing address is not logged
    // either.
    if (!force)
        return false;
    const std::string link = GetAppLink();
    if (link.empty()) {
        engine::Log::Warning("KRHelper: no store address configured in \"storeAppLinkPattern\"");
        return false;
    }
    engine::Application::OpenURL(link);
    return true;
}

void KRHelper::MoreGames(std::string_view overrideLink) {
    // A given link is opened as it is: no "{0}" is replaced in it and the developer page setting
    // is not consulted.
    if (!overrideLink.empty()) {
        engine::Application::OpenURL(overrideLink);
        return;
    }
    OpenConfigured("storeDeveloperPage");
}

void KRHelper::OpenSocialPage() {
    OpenConfigured("socialPage");
}

void KRHelper::InviteFriends(std::string_view, std::string_view, std::string_view, std::string_view) {}

void KRHelper::InviteFriends() {}

}  // namespace KR
