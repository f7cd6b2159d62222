#pragma once

#include <array>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/ads/AdStatus.h"
#include "framework/ads/GGInterstitialAd.h"
#include "framework/ads/KRAdsEntity.h"

namespace platform::ads {
class AppOpenAd;
class BannerView;
class RewardedAd;
struct AdRequest;
struct InitializationStatus;
}  // namespace platform::ads

namespace KR {

// The mobile-ads network adapter: a banner, three interstitial slots (one configured), a rewarded
// video and an app-open ad. Made on first read of Instance() and kept for the whole run. Ad event
// handlers run on the network's thread and only set states and flags; the app-open ad's handlers hand
// the rest to the main loop.
class KRGoogleAdsHandler : public KRAdsEntity {
  public:
    static inline bool NoVideo = false;

    // Constructs it on first read. Throws when the ad unit settings cannot be read.
    static KRGoogleAdsHandler* Instance();
    // The adapter if it was made in this run, without making it.
    static KRGoogleAdsHandler* Existing();

    void RequestInterstitial() override;
    bool IsInterstitialLoaded() override;
    bool ShowInterstitial(bool bRequestNew) override;
    bool IsInterstitialShowing() override;
    bool RequestRewardBasedVideo() override;
    bool ShowRewardBasedVideo(bool bRequestNew) override;
    bool IsRewardedVideoLoaded() override;
    bool RequestAndLoadAppOpenAd() override;
    bool ShowAppOpenAd() override;
    bool ShowBanner() override;
    void HideBanner() override;
    void Start() override {}
    void Update() override {}
    void OnApplicationPause(bool) override {}

    void RequestBanner();
    void DestroyBanner();
    static platform::ads::AdRequest CreateAdRequest();
    void HandleInitCompleteAction(const platform::ads::InitializationStatus& status);

    AdStatus BannerStatus() const { return m_bannerStatus; }
    AdStatus VideoStatus() const { return m_videoStatus; }
    AdStatus AppOpenStatus() const { return m_appOpenStatus; }
    const GGInterstitialAd& Slot(int i) const { return *m_interstitials[i]; }
    bool IsBannerShowing() const { return m_isBannerShowing; }
    nlohmann::ordered_json DumpState() const;

  private:
    KRGoogleAdsHandler();

    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleRewardedAdClosed();
    void HandleUserEarnedReward(double amount, const std::string& type);
    void OnAppOpenAdLoaded(std::shared_ptr<platform::ads::AppOpenAd> ad, const std::string* error);

    std::shared_ptr<platform::ads::BannerView> bannerView;
    std::array<std::unique_ptr<GGInterstitialAd>, 3> m_interstitials;
    std::shared_ptr<platform::ads::RewardedAd> m_rewardedAd;
    std::shared_ptr<platform::ads::AppOpenAd> m_appOpenAd;
    bool m_isShowingAppOpenAd = false;
    AdStatus m_bannerStatus = AdStatus::Invalid;
    AdStatus m_videoStatus = AdStatus::Invalid;
    AdStatus m_appOpenStatus = AdStatus::Invalid;
    bool m_noBanner = false;
    bool m_noInterstitial = false;
    bool m_noVideoAds = false;
    bool m_isBannerShowing = false;
};

}  // namespace KR
