#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/ads/KRAdsEntity.h"
#include "framework/motion/Singleton.h"

namespace platform::ads {
enum class AppState;
}

namespace KR {

// The one place the game asks for ads: the banner, interstitials paced by whole seconds of the game
// clock, rewarded videos and the app-open ad. Created on first use and kept for the whole run.
class KRAdsHandler : public Singleton<KRAdsHandler> {
  public:
    static constexpr const char* NO_ADS = "KR_NO_ADS";
    static inline KRAdsEntity::Ads SHOW_I_TYPE = KRAdsEntity::Ads::Google;
    static inline KRAdsEntity::Ads SHOW_RV_TYPE = KRAdsEntity::Ads::Google;

    bool NoBanner = false;
    bool NoVideo = false;
    bool NoInterstitial = false;
    bool IgnoreInterstitial = false;
    bool m_noadsActived = false;

    // Whether the facade has been made in this run (the singleton base's installed flag).
    static bool Exists() { return bInstalled; }
    bool IsInitialised() const { return bInitializedData; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void InitAd();
    void OnFirstPlay();
    void ShowBanner();
    void HideBanner();
    bool ShowInterstitial(bool bRequestNew, bool mustShow);
    bool ShouldShowInsterstitial();
    bool IsInterstitialLoaded();
    bool IsInterstitialShowing();
    KRAdsEntity* GetIAvailable();
    KRAdsEntity* GetAds(KRAdsEntity::Ads type);
    void RequestInterstitial();
    void OnShowAd();
    void ResetTimer(int extraDelay);
    void RequestAndLoadAppOpenAd();
    void ShowAppOpenAd();
    void RequestRewaredVideo();
    bool IsRewardBasedVideoLoaded();
    KRAdsEntity* GetRVAvailable();
    void ShowRewardBasedVideo(bool bRequestNew);
    void OnKRVideoResult(bool success, bool finished);
    bool IsRewaredVideoShown() const;
    bool IsRewaredVideoFinished() const;
    void ResetRewardedVideoFlags();
    void OnNoAdsActived();
    static void OnKorvellNoAdsActived();
    static bool BoughtNoAds();
    bool IsNoAdsActived() const { return m_noadsActived; }
    KRAdsEntity::Ads GetIShowType() const { return SHOW_I_TYPE; }
    static KRAdsEntity::Ads GetIShow() { return SHOW_I_TYPE; }
    static KRAdsEntity::Ads GetRewardedVideoShow() { return SHOW_RV_TYPE; }
    void OnAppStateChanged(platform::ads::AppState state);
    void OnApplicationPause(bool isPaused);

    // Read-outs for tests and the state dump.
    bool FirstAdShown() const { return m_firstAdShown; }
    bool IsFirstPlay() const { return m_isFirstPlay; }
    int LastAdsTime() const { return m_lastAdsTime; }
    VIDEO_AD_STATUS VideoResult() const { return m_videoResult; }
    const std::vector<KRAdsEntity*>& AdsList() const { return m_adsList; }
    // A rewarded video's outcome as the game manager handled it (place, result), for the record.
    void RecordRewarded(int place, bool success);
    // The "ads" section of the state dump (also when the facade was never made).
    static nlohmann::ordered_json DumpState();

  private:
    static int ClockSeconds();

    bool m_showVideoAddFinished = false;
    bool m_showingVideoAdd = false;
    VIDEO_AD_STATUS m_videoResult = VIDEO_AD_STATUS::INVALID;
    std::vector<KRAdsEntity*> m_adsList;  // the adapters live for the whole run; the facade does not own them
    bool m_firstAdShown = false;
    bool m_isFirstPlay = true;
    int m_lastAdsTime = 0;

    int m_appStateListener = 0;
    int m_pauseListener = 0;
    nlohmann::ordered_json m_interstitialsShown = nlohmann::ordered_json::array();
    nlohmann::ordered_json m_rewardedHandled = nlohmann::ordered_json::array();
};

}  // namespace KR
