#pragma once

#include <memory>
#include <string>

#include "framework/ads/KRAdsEntity.h"
#include "platform/ads/MobileAds.h"

namespace KR {

// One ad unit identifier per format; empty when the format is not used ("unused" too for rewarded).
struct AddID {
    std::string BannerID;
    std::string InterstitialID;
    std::string RewardedID;
    std::string AppOpenID;
};

// The network's ad unit settings: the asset "GoogleMobileAdsIDSettings"
// (Settings/GoogleMobileAdsIDSettings.json), loaded once on first use.
class KRGoogleMobileAdsIDSettings {
  public:
    AddID adMobAndroidAdIDs;
    AddID adMobiOSAdIDs;
    AD_POS bannerPos = AD_POS::Bottom;
    platform::ads::ScreenOrientation screenOrientation = platform::ads::ScreenOrientation::Portrait;
    AddID adMobEmptyIDs;

    // None when there is no such asset (or it cannot be read: the reason is logged).
    static KRGoogleMobileAdsIDSettings* I();

    static const std::string& BannerID() { return I()->adMobAndroidAdIDs.BannerID; }
    static const std::string& InterstitialID() { return I()->adMobAndroidAdIDs.InterstitialID; }
    static const std::string& RewardedID() { return I()->adMobAndroidAdIDs.RewardedID; }
    static const std::string& AppOpenID() { return I()->adMobAndroidAdIDs.AppOpenID; }
    static AD_POS BannerPosition() { return I()->bannerPos; }
    static platform::ads::ScreenOrientation ScreenOrientation() { return I()->screenOrientation; }

    // Instance properties act on the loaded asset, not on the object they are called on.
    const AddID& GoogleMobileAdsAdIDs() const { return I()->adMobAndroidAdIDs; }
    AddID& GoogleMobileAdsAndroidAdIDs() { return I()->adMobAndroidAdIDs; }
    AddID& GoogleMobileAdsIOSAdIDs() { return I()->adMobiOSAdIDs; }
    AD_POS& BannerPos() { return I()->bannerPos; }
    platform::ads::ScreenOrientation& AppScreenOrientation() { return I()->screenOrientation; }

    // Registers the asset loader (once) and forgets the cached settings.
    static void ResetForNewRun();
};

}  // namespace KR
