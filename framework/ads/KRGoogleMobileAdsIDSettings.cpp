/*
 * Reads the ad ids, banner position and screen orientation from a JSON asset and keeps the result
 * for the run. I() registers LoadSettings as the loader and loads on the first call; later calls
 * return the cached pointer, which is null after a failure. An absent key keeps its default, while
 * a value of the wrong type or range rejects the whole file.
 */
#include "framework/ads/KRGoogleMobileAdsIDSettings.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/object/Resources.h"

namespace KR {
namespace {

constexpr const char* kAssetName = "GoogleMobileAdsIDSettings";

struct Cache {
    // Tells a failed load, with settings null, from one not yet tried, so a bad file is not read
    // again at every call.
    bool loaded = false;
    std::shared_ptr<KRGoogleMobileAdsIDSettings> settings;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

void Refuse(const std::string& why) {
    engine::Log::System(engine::LogLevel::Error, std::string("Settings/") + kAssetName + ".json: " + why);
}

bool ReadText(const nlohmann::json& j, const char* key, std::string& out, const std::string& where) {
    if (!j.contains(key))
        return true;
    if (!j[key].is_string()) {
        Refuse(where + "." + key + " is not a text");
        return false;
    }
    out = j[key].get<std::string>();
    return true;
}

bool ReadIds(const nlohmann::json& j, const char* key, AddID& out) {
    if (!j.contains(key))
        return true;
    const nlohmann::json& ids = j[key];
    if (!ids.is_object()) {
        Refuse(std::string(key) + " is not an object");
        return false;
    }
    // The chain stops at the first bad text; ids already written do not matter, because
    // LoadSettings then drops the whole object.
    return ReadText(ids, "BannerID", out.BannerID, key) &&
           ReadText(ids, "InterstitialID", out.InterstitialID, key) &&
           ReadText(ids, "RewardedID", out.RewardedID, key) && ReadText(ids, "AppOpenID", out.AppOpenID, key);
}

bool ReadEnum(const nlohmann::json& j, const char* key, int min, int max, int& out) {
    if (!j.contains(key))
        return true;
    // The type is tested before the value is read. Both ends are allowed: bannerPos takes 0 and 6,
    // while 7 or 2.0 is refused.
    if (!j[key].is_number_integer() || j[key].get<int>() < min || j[key].get<int>() > max) {
        Refuse(std::string(key) + " must be a whole number from " + std::to_string(min) + " to " +
               std::to_string(max));
        return false;
    }
    out = j[key].get<int>();
    return true;
}

std::shared_ptr<KRGoogleMobileAdsIDSettings> LoadSettings(const std::string& path) {
    auto file = engine::AssetPaths::Find("Settings/" + path + ".json");
    if (!file)
        return nullptr;
    std::ifstream in(*file);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    // With exceptions turned off, broken JSON parses to a discarded value, which is not an object,
    // so it ends here too.
    if (!j.is_object()) {
        Refuse("not a JSON object");
        return nullptr;
    }
    auto s = std::make_shared<KRGoogleMobileAdsIDSettings>();
    int pos = static_cast<int>(s->bannerPos);
    int orientation = static_cast<int>(s->screenOrientation);
    if (!ReadIds(j, "adMobAndroidAdIDs", s->adMobAndroidAdIDs) ||
        !ReadIds(j, "adMobiOSAdIDs", s->adMobiOSAdIDs) || !ReadIds(j, "adMobEmptyIDs", s->adMobEmptyIDs) ||
        !ReadEnum(j, "bannerPos", 0, 6, pos) || !ReadEnum(j, "screenOrientation", 0, 4, orientation))
        return nullptr;
    s->bannerPos = static_cast<AD_POS>(pos);
    s->screenOrientation = static_cast<platform::ads::ScreenOrientation>(orientation);
    return s;
}

}  // namespace

KRGoogleMobileAdsIDSettings* KRGoogleMobileAdsIDSettings::I() {
    Cache& cache = TheCache();
    if (!cache.loaded) {
        static bool registered = false;
        if (!registered) {
            registered = true;
            // The loader must be registered before the Load below; the static flag survives
            // ResetForNewRun, so this happens once per process.
            engine::Resources::RegisterLoader<KRGoogleMobileAdsIDSettings>(LoadSettings);
        }
        cache.loaded = true;
        cache.settings = engine::Resources::Load<KRGoogleMobileAdsIDSettings>(kAssetName);
    }
    return cache.settings.get();
}

void KRGoogleMobileAdsIDSettings::ResetForNewRun() {
    // The next I() loads the settings again; pointers from earlier calls must not be used after
    // this.
    TheCache() = Cache{};
}

}  // namespace KR
