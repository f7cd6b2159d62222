/*
 * Puts one facade over a list of ad adapters and decides when an ad may appear. InitAd fills the
 * list, hooks the app-state and pause listeners and reads the stored no-ads flag; until it has
 * run, show, hide and request calls have nothing to act on. Later calls go to the first adapter
 * that can serve them, or to each in turn. Interstitials are paced by m_lastAdsTime against a
 * whole-second clock. A rewarded video reports back through m_OnVideoResult into flags that
 * callers poll and then reset.
 */
#include "framework/ads/KRAdsHandler.h"

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/store/KeyValueStore.h"
#include "framework/ads/KRAdsGARemoteCfgs.h"
#include "framework/ads/KRGoogleAdsHandler.h"
#include "framework/ads/KRShowAdPopUp.h"
#include "platform/ads/MobileAds.h"
#include "platform/ads/TestAdScreen.h"

namespace KR {
namespace {

const char* VideoResultName(VIDEO_AD_STATUS status) {
    switch (status) {
        case VIDEO_AD_STATUS::INVALID:
            return "INVALID";
        case VIDEO_AD_STATUS::WAITTING:
            return "WAITTING";
        case VIDEO_AD_STATUS::FAILED:
            return "FAILED";
        case VIDEO_AD_STATUS::SUCCESS:
            return "SUCCESS";
    }
    return "";
}

}  // namespace

// Cuts the fraction off, so 12.9 seconds count as 12.
int KRAdsHandler::ClockSeconds() {
    return static_cast<int>(engine::Time::TimeSinceStart());
}

void KRAdsHandler::Awake() {
    InitAd();
}

void KRAdsHandler::Start() {
    RequestInterstitial();
    RequestRewaredVideo();
    // Puts the timer 5 seconds ahead of the clock: started at second 2 with a first-ad threshold
    // of 90, m_lastAdsTime is 7 and a paced interstitial may come at second 97, unless the timer
    // is reset before then.
    ResetTimer(5);
}

void KRAdsHandler::OnDestroy() {
    Singleton<KRAdsHandler>::OnDestroy();
    // The handles start at 0, so a facade destroyed before InitAd has nothing to unhook. Both
    // listeners capture this and must go before the object does.
    if (m_appStateListener)
        platform::ads::AppStateEventNotifier::Unsubscribe(m_appStateListener);
    if (m_pauseListener)
        engine::Application::RemovePauseListener(m_pauseListener);
    // The facade does not own the adapters, and their callback captures this; left in place, a
    // late video event would call into a destroyed object.
    for (KRAdsEntity* ads : m_adsList)
        ads->m_OnVideoResult = nullptr;
    m_adsList.clear();
}

void KRAdsHandler::InitAd() {
    if (bInitializedData)
        return;
    // 1.
    KRShowAdPopUp::Init();
    // 2.
    m_isFirstPlay = true;
    // 3.
    try {
        // Instance() throws when the settings asset is missing. The facade still comes up, with an
        // empty list, so loops over m_adsList do nothing and the loaded checks answer false.
        KRGoogleAdsHandler* google = KRGoogleAdsHandler::Instance();
        if (google) {
            engine::Log::Info("Initialize Google Ads");
            google->m_OnVideoResult = [this](bool success, bool finished) {
                OnKRVideoResult(success, finished);
            };
            m_adsList.push_back(google);
        }
    } catch (const std::exception& e) {
        engine::Log::Info("Initialize Google Ads Failed");
        engine::Log::System(engine::LogLevel::Warning,
                            std::string("The ad adapter could not be made: ") + e.what());
    }
    // 4.
    m_appStateListener = platform::ads::AppStateEventNotifier::Subscribe(
        [this](platform::ads::AppState state) { OnAppStateChanged(state); });
    m_pauseListener =
        engine::Application::AddPauseListener([this](bool paused) { OnApplicationPause(paused); });
    // 5.
    bInitializedData = true;
    // 6.
    const int stored = engine::KeyValueStore::GetInt(NO_ADS, 0);
    m_noadsActived = stored != 0;
    // Has to come after bInitializedData is set, because OnNoAdsActived calls HideBanner, which
    // returns early before that.
    if (stored != 0)
        OnNoAdsActived();
}

// Only the first call after InitAd has an effect: the wait for the first ad is then counted from
// this call instead of from Start().
void KRAdsHandler::OnFirstPlay() {
    if (!m_isFirstPlay)
        return;
    m_isFirstPlay = false;
    ResetTimer(0);
}

void KRAdsHandler::ShowBanner() {
    if (!bInitializedData || NoBanner)
        return;
    for (KRAdsEntity* ads : m_adsList) {
        if (ads->ShowBanner())
            return;
    }
}

void KRAdsHandler::HideBanner() {
    if (!bInitializedData)
        return;
    for (KRAdsEntity* ads : m_adsList)
        ads->HideBanner();
}

// Tries a one-time skip, then the pacing, then a loaded ad. mustShow passes over the pacing only:
// IsInterstitialLoaded tests NoInterstitial again, so that switch still holds. A refusal by skip
// or pacing returns before any new request, even with bRequestNew set.
bool KRAdsHandler::ShowInterstitial(bool bRequestNew, bool mustShow) {
    // 1.
    if (IgnoreInterstitial) {
        // The skip is used up by one call, whether or not an ad was due or mustShow was set.
        IgnoreInterstitial = false;
        return false;
    }
    // 2.
    if (!mustShow && !ShouldShowInsterstitial())
        return false;
    // 3.
    if (IsInterstitialLoaded()) {
        if (KRAdsEntity* ads = GetIAvailable()) {
            ads->ShowInterstitial(bRequestNew);
            m_firstAdShown = true;
            m_interstitialsShown.push_back(
                {{"clock", engine::Time::TimeSinceStart()}, {"frame", engine::Time::FrameCount()}});
            // With a frequency threshold of 75, an ad shown at second 100 sets m_lastAdsTime to
            // 105, and the next paced one may come at second 180.
            ResetTimer(5);
            return true;
        }
    }
    // 4.
    if (bRequestNew)
        RequestInterstitial();
    return false;
}

bool KRAdsHandler::ShouldShowInsterstitial() {
    if (!bInitializedData || NoInterstitial)
        return false;
    const int threshold = m_firstAdShown ? KRAdsGARemoteCfgs::GetFreqAd() : KRAdsGARemoteCfgs::GetFirstAd();
    // The difference is negative while the extra delay of ResetTimer still runs, so even a
    // threshold of 0 waits those seconds out.
    return ClockSeconds() - m_lastAdsTime >= threshold;
}

bool KRAdsHandler::IsInterstitialLoaded() {
    if (!bInitializedData || NoInterstitial)
        return false;
    for (KRAdsEntity* ads : m_adsList) {
        if (ads->IsInterstitialLoaded())
            return true;
    }
    return false;
}

bool KRAdsHandler::IsInterstitialShowing() {
    for (KRAdsEntity* ads : m_adsList) {
        if (ads->IsInterstitialShowing())
            return true;
    }
    return false;
}

// The preferred type wins if it has an ad loaded; otherwise the order of m_adsList decides. Null
// when no adapter has one.
KRAdsEntity* KRAdsHandler::GetIAvailable() {
    KRAdsEntity* preferred = GetAds(SHOW_I_TYPE);
    if (preferred && preferred->IsInterstitialLoaded())
        return preferred;
    for (KRAdsEntity* ads : m_adsList) {
        if (ads->IsInterstitialLoaded())
            return ads;
    }
    return nullptr;
}

KRAdsEntity* KRAdsHandler::GetAds(KRAdsEntity::Ads type) {
    for (KRAdsEntity* ads : m_adsList) {
        if (ads->m_adsType == type)
            return ads;
    }
    return nullptr;
}

void KRAdsHandler::RequestInterstitial() {
    if (!bInitializedData || NoInterstitial)
        return;
    for (KRAdsEntity* ads : m_adsList) {
        if (!ads->IsInterstitialLoaded())
            ads->RequestInterstitial();
    }
}

// Shows nothing itself: it makes the pacing treat an ad as just shown, with the GetFreqAd
// threshold and a fresh 5 seconds of delay.
void KRAdsHandler::OnShowAd() {
    m_firstAdShown = true;
    ResetTimer(5);
}

void KRAdsHandler::ResetTimer(int extraDelay) {
    m_lastAdsTime = ClockSeconds() + extraDelay;
    engine::Log::Info(fmt::format("ResetICount {}{}", KRAdsGARemoteCfgs::GetFreqAd(), extraDelay));
}

void KRAdsHandler::RequestAndLoadAppOpenAd() {
    if (!bInitializedData)
        return;
    for (KRAdsEntity* ads : m_adsList)
        ads->RequestAndLoadAppOpenAd();
}

void KRAdsHandler::ShowAppOpenAd() {
    if (!bInitializedData)
        return;
    engine::Log::Info("ShowAppOpenAd");
    for (KRAdsEntity* ads : m_adsList) {
        if (ads->ShowAppOpenAd())
            return;
    }
}

void KRAdsHandler::RequestRewaredVideo() {
    if (!bInitializedData || NoVideo)
        return;
    for (KRAdsEntity* ads : m_adsList) {
        if (!ads->IsRewardedVideoLoaded())
            ads->RequestRewardBasedVideo();
    }
}

bool KRAdsHandler::IsRewardBasedVideoLoaded() {
    if (!bInitializedData || NoVideo)
        return false;
    for (KRAdsEntity* ads : m_adsList) {
        if (ads->IsRewardedVideoLoaded())
            return true;
    }
    return false;
}

KRAdsEntity* KRAdsHandler::GetRVAvailable() {
    KRAdsEntity* preferred = GetAds(SHOW_RV_TYPE);
    if (preferred && preferred->IsRewardedVideoLoaded())
        return preferred;
    for (KRAdsEntity* ads : m_adsList) {
        if (ads->IsRewardedVideoLoaded())
            return ads;
    }
    return nullptr;
}

void KRAdsHandler::ShowRewardBasedVideo(bool bRequestNew) {
    if (!bInitializedData)
        return;
    KRAdsEntity* ads = GetRVAvailable();
    // The flags are set up only when an adapter accepted the show, so a refused call leaves the
    // previous result in place.
    if (ads && ads->ShowRewardBasedVideo(bRequestNew)) {
        m_showVideoAddFinished = false;
        m_showingVideoAdd = true;
        m_videoResult = VIDEO_AD_STATUS::WAITTING;
    }
}

// A reward comes as (true, false) and sets SUCCESS; the closing comes as (false, true), leaves
// SUCCESS alone and sets finished. Closing without a reward gives FAILED with finished set. Both
// values hold until the next show or ResetRewardedVideoFlags.
void KRAdsHandler::OnKRVideoResult(bool success, bool finished) {
    if (m_videoResult != VIDEO_AD_STATUS::SUCCESS)
        m_videoResult = success ? VIDEO_AD_STATUS::SUCCESS : VIDEO_AD_STATUS::FAILED;
    if (!m_showVideoAddFinished)
        m_showVideoAddFinished = finished;
}

bool KRAdsHandler::IsRewaredVideoShown() const {
    return m_videoResult == VIDEO_AD_STATUS::SUCCESS;
}

bool KRAdsHandler::IsRewaredVideoFinished() const {
    return m_showingVideoAdd && m_showVideoAddFinished;
}

void KRAdsHandler::ResetRewardedVideoFlags() {
    m_showVideoAddFinished = false;
    m_showingVideoAdd = false;
    m_videoResult = VIDEO_AD_STATUS::INVALID;
}

// Saves the flag at once, so the next start finds it in InitAd and comes here again. NoVideo is
// left alone, which keeps rewarded videos on offer.
void KRAdsHandler::OnNoAdsActived() {
    engine::Log::Info("OnNoAdsActived");
    engine::KeyValueStore::SetInt(NO_ADS, 1);
    engine::KeyValueStore::Save();
    NoBanner = true;
    NoInterstitial = true;
    HideBanner();
    m_noadsActived = true;
}

void KRAdsHandler::OnKorvellNoAdsActived() {
    // Tested before Instance(), which would otherwise create the facade just to switch it off.
    if (!bInstalled)
        return;
    KRAdsHandler* handler = Instance();
    if (!handler)
        return;
    // Unlike OnNoAdsActived this also sets NoVideo, and nothing is written to the store, so it
    // lasts only as long as this object.
    handler->NoVideo = true;
    handler->NoInterstitial = true;
    handler->NoBanner = true;
    handler->HideBanner();
}

bool KRAdsHandler::BoughtNoAds() {
    return engine::KeyValueStore::GetInt(NO_ADS, 0) != 0;
}

void KRAdsHandler::OnAppStateChanged(platform::ads::AppState state) {
    engine::Log::Info(std::string("App State is ") + platform::ads::AppStateName(state));
    if (state == platform::ads::AppState::Foreground)
        ShowAppOpenAd();
}

void KRAdsHandler::OnApplicationPause(bool isPaused) {
    for (KRAdsEntity* ads : m_adsList)
        ads->OnApplicationPause(isPaused);
}

void KRAdsHandler::RecordRewarded(int place, bool success) {
    m_rewardedHandled.push_back({{"place", place},
                                 {"result", success ? "SUCCESS" : "FAILED"},
                                 {"clock", engine::Time::TimeSinceStart()}});
}

nlohmann::ordered_json KRAdsHandler::DumpState() {
    nlohmann::ordered_json j;
    // Instance() is called only for an installed facade, so a dump does not create one; without it
    // the result holds just the "initialised" key, set to false.
    KRAdsHandler* h = bInstalled ? Instance() : nullptr;
    j["initialised"] = h != nullptr && bInitializedData;
    if (!h)
        return j;
    j["noBanner"] = h->NoBanner;
    j["noVideo"] = h->NoVideo;
    j["noInterstitial"] = h->NoInterstitial;
    j["ignoreInterstitial"] = h->IgnoreInterstitial;
    j["noAds"] = h->m_noadsActived;
    j["firstAdShown"] = h->m_firstAdShown;
    j["isFirstPlay"] = h->m_isFirstPlay;
    j["lastAdsTime"] = h->m_lastAdsTime;
    j["clock"] = engine::Time::TimeSinceStart();
    j["bannerShown"] = platform::ads::TestAdScreen::BannerShown();
    j["videoResult"] = VideoResultName(h->m_videoResult);
    j["interstitials"] = h->m_interstitialsShown;
    j["rewarded"] = h->m_rewardedHandled;
    if (KRGoogleAdsHandler* google = KRGoogleAdsHandler::Existing()) {
        j["adapter"] = google->DumpState();
    }
    return j;
}

}  // namespace KR
