/*
 * Drives one mobile-ads network: it requests, shows and tracks a banner, interstitial slots, a
 * rewarded video and an app-open ad. The constructor starts the network, and the completion
 * callback sends the first round of requests. Banner and rewarded requests bind the ad's events to
 * Handle methods, which move that ad's AdStatus; rewarded results also go out through
 * m_OnVideoResult. The adapter is a single object held in a function static, which an engine reset
 * destroys along with the cached settings, so that the next Instance() builds a new one.
 */
#include "framework/ads/KRGoogleAdsHandler.h"

#include <sstream>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "framework/ads/KRGoogleMobileAdsIDSettings.h"
#include "platform/ads/MobileAds.h"
#include "platform/ads/TestAdScreen.h"

namespace KR {
namespace {

using platform::ads::AdError;
using platform::ads::AdRequest;

constexpr const char* kTestDeviceId = "6f1c2a9e-3b4d-4e5f-8a7b-9c0d1e2f3a4b";

std::unique_ptr<KRGoogleAdsHandler>& TheAdapter() {
    static std::unique_ptr<KRGoogleAdsHandler> instance;
    return instance;
}

// Runs at an engine reset, through the listener added in Instance(). Clearing the static NoVideo
// and the cached settings keeps the last run's values out of the next one.
void Forget() {
    // The network goes first: events still queued hold handlers bound to the adapter.
    platform::ads::MobileAds::ResetForNewRun();
    TheAdapter().reset();
    KRGoogleAdsHandler::NoVideo = false;
    KRGoogleMobileAdsIDSettings::ResetForNewRun();
}

// The default text of a double: 10 gives "10", 2.5 gives "2.5".
std::string AmountText(double amount) {
    std::ostringstream out;
    out << amount;
    return out.str();
}

}  // namespace

KRGoogleAdsHandler* KRGoogleAdsHandler::Instance() {
    static bool hooked = false;
    if (!hooked) {
        // hooked outlives the adapter: after a reset Instance() makes a new adapter but must not
        // add the listener again.
        hooked = true;
        engine::Engine::AddResetListener([] { Forget(); });
    }
    // If the constructor throws, the holder stays empty and the next call tries again.
    if (!TheAdapter())
        TheAdapter().reset(new KRGoogleAdsHandler());
    return TheAdapter().get();
}

KRGoogleAdsHandler* KRGoogleAdsHandler::Existing() {
    return TheAdapter().get();
}

KRGoogleAdsHandler::KRGoogleAdsHandler() {
    m_adsType = Ads::Google;
    // Tested before any network call, because Initialize below takes a callback that captures
    // this; a throw after it would leave the callback pointing at an object that was never
    // finished.
    if (!KRGoogleMobileAdsIDSettings::I())
        throw std::runtime_error("the settings asset GoogleMobileAdsIDSettings is missing");
    // 1.
    platform::ads::MobileAds::SetiOSAppPauseOnBackground(true);
    // 2.
    platform::ads::RequestConfiguration configuration;
    configuration.tagForChildDirectedTreatment = platform::ads::TagForChildDirectedTreatment::Unspecified;
    configuration.testDeviceIds = {"SIMULATOR", kTestDeviceId};
    platform::ads::MobileAds::SetRequestConfiguration(configuration);
    // 3.
    platform::ads::MobileAds::Initialize(
        [this](const platform::ads::InitializationStatus& status) { HandleInitCompleteAction(status); });
    // 4.
    m_interstitials[0] =
        std::make_unique<GGInterstitialAd>(KRGoogleMobileAdsIDSettings::InterstitialID(), this);
    m_interstitials[1] = std::make_unique<GGInterstitialAd>("", this);
    m_interstitials[2] = std::make_unique<GGInterstitialAd>("", this);
}

AdRequest KRGoogleAdsHandler::CreateAdRequest() {
    return AdRequest{};
}

// The first requests wait until the network has started. HideBanner comes last so that the banner
// just requested stays out of sight until ShowBanner is called.
void KRGoogleAdsHandler::HandleInitCompleteAction(const platform::ads::InitializationStatus&) {
    RequestBanner();
    RequestAndLoadAppOpenAd();
    RequestInterstitial();
    RequestRewardBasedVideo();
    HideBanner();
}

// Banner.

void KRGoogleAdsHandler::RequestBanner() {
    if (m_noBanner)
        return;
    m_isBannerShowing = false;
    const std::string& id = KRGoogleMobileAdsIDSettings::BannerID();
    if (id.empty())
        return;
    // The adapter holds one banner at a time, and the old view has to be destroyed, not just
    // dropped when the pointer is overwritten.
    DestroyBanner();
    bannerView = platform::ads::BannerView::Create(
        id, platform::ads::AdSize::Banner(),
        static_cast<platform::ads::AdPosition>(KRGoogleMobileAdsIDSettings::BannerPosition()));
    // The handlers are set before LoadAd, so an event that comes quickly is not missed.
    bannerView->OnAdLoaded = [this] { HandleAdLoaded(); };
    bannerView->OnAdFailedToLoad = [this](const AdError& e) { HandleAdFailedToLoad(e.GetMessage()); };
    bannerView->OnAdOpening = [this] { HandleAdOpened(); };
    bannerView->OnAdClosed = [this] { HandleAdClosed(); };
    engine::Log::Info("RequestBanner " + id);
    bannerView->LoadAd(CreateAdRequest());
    m_bannerStatus = AdStatus::Requesting;
}

// True also when a banner is already up, which tells the facade to stop its search. True does not
// mean that an ad is loaded: only the view's existence is tested, not m_bannerStatus.
bool KRGoogleAdsHandler::ShowBanner() {
    if (m_noBanner || m_isBannerShowing)
        return true;
    if (!bannerView)
        return false;
    bannerView->SetPosition(platform::ads::AdPosition::Bottom);
    bannerView->Show();
    m_isBannerShowing = true;
    return true;
}

void KRGoogleAdsHandler::HideBanner() {
    if (m_noBanner)
        return;
    if (bannerView)
        bannerView->Hide();
    // Without this the next ShowBanner would take the banner for visible and return early.
    m_isBannerShowing = false;
}

void KRGoogleAdsHandler::DestroyBanner() {
    if (bannerView) {
        bannerView->Destroy();
        bannerView = nullptr;
    }
}

// Interstitials.

void KRGoogleAdsHandler::RequestInterstitial() {
    if (m_noInterstitial)
        return;
    for (auto& slot : m_interstitials)
        slot->RequestNewAd();
}

bool KRGoogleAdsHandler::IsInterstitialLoaded() {
    for (auto& slot : m_interstitials) {
        if (slot->IsLoaded())
            return true;
    }
    return false;
}

// Stops at the first slot that is loaded and accepts the show. With bRequestNew all slots are then
// asked for new ads, whether or not one was shown.
bool KRGoogleAdsHandler::ShowInterstitial(bool bRequestNew) {
    bool shown = false;
    for (auto& slot : m_interstitials) {
        if (slot->IsLoaded() && slot->ShowInterstitial(bRequestNew)) {
            shown = true;
            break;
        }
    }
    if (bRequestNew)
        RequestInterstitial();
    return shown;
}

bool KRGoogleAdsHandler::IsInterstitialShowing() {
    for (auto& slot : m_interstitials) {
        if (slot->IsShowing())
            return true;
    }
    return false;
}

// Rewarded video.

bool KRGoogleAdsHandler::RequestRewardBasedVideo() {
    if (m_noVideoAds || NoVideo)
        return false;
    // An ad that is loaded or still on its way blocks a new request, since the Create below would
    // replace m_rewardedAd and lose it. The method answers true only when a request was sent.
    if ((m_rewardedAd && m_rewardedAd->IsLoaded()) || m_videoStatus == AdStatus::Requesting)
        return false;
    const std::string& id = KRGoogleMobileAdsIDSettings::RewardedID();
    if (id == "unused" || id.empty()) {
        // An id of "unused", or none, turns rewarded videos off for the life of this adapter, so
        // later calls return at the first test.
        m_noVideoAds = true;
        return false;
    }
    m_rewardedAd = platform::ads::RewardedAd::Create(id);
    m_rewardedAd->OnAdLoaded = [this] { HandleRewardedAdLoaded(); };
    m_rewardedAd->OnAdFailedToLoad = [this](const AdError& e) {
        HandleRewardedAdFailedToLoad(e.GetMessage());
    };
    m_rewardedAd->OnAdOpening = [this] { HandleRewardedAdOpening(); };
    m_rewardedAd->OnAdFailedToShow = [this](const AdError& e) {
        HandleRewardedAdFailedToShow(e.GetMessage());
    };
    m_rewardedAd->OnUserEarnedReward = [this](const platform::ads::Reward& r) {
        HandleUserEarnedReward(r.Amount, r.Type);
    };
    m_rewardedAd->OnAdClosed = [this] { HandleRewardedAdClosed(); };
    engine::Log::Info("RequestRewardBasedVideo " + id);
    m_rewardedAd->LoadAd(CreateAdRequest());
    m_videoStatus = AdStatus::Requesting;
    return true;
}

// With no ad held it returns false at once and requests nothing, whatever bRequestNew says. If an
// ad is held but not loaded, for example after FailedToLoad, bRequestNew sends a new request and
// the call still answers false.
bool KRGoogleAdsHandler::ShowRewardBasedVideo(bool bRequestNew) {
    if (!m_rewardedAd)
        return false;
    if (m_rewardedAd->IsLoaded()) {
        m_rewardedAd->Show();
        m_rewardedAd = nullptr;  // the next video needs a new request
        // Written right after Show(), so it marks the end of this call, not of the video; the end
        // arrives in HandleRewardedAdClosed.
        engine::Log::Info("Finished Reward based video");
        return true;
    }
    if (bRequestNew && m_videoStatus != AdStatus::Requesting)
        RequestRewardBasedVideo();
    engine::Log::Info("Reward based video ad is not ready yet");
    engine::Log::Info("Finished Reward based video");
    return false;
}

bool KRGoogleAdsHandler::IsRewardedVideoLoaded() {
    return m_rewardedAd && m_rewardedAd->IsLoaded();
}

// App-open ad.

bool KRGoogleAdsHandler::RequestAndLoadAppOpenAd() {
    if (m_appOpenAd)
        return false;
    const std::string& id = KRGoogleMobileAdsIDSettings::AppOpenID();
    engine::Log::Info("Requesting App Open Ad " + id);
    if (id.empty() || m_appOpenStatus == AdStatus::Requesting)
        return false;
    platform::ads::AppOpenAd::LoadAd(
        id, KRGoogleMobileAdsIDSettings::ScreenOrientation(), CreateAdRequest(),
        [this](std::shared_ptr<platform::ads::AppOpenAd> ad, const AdError* error) {
            // The error text is copied to a local whose address is passed on, so OnAppOpenAdLoaded
            // may read it only during the call. A null pointer stands for success.
            std::string message = error ? error->GetMessage() : std::string();
            OnAppOpenAdLoaded(std::move(ad), error ? &message : nullptr);
        });
    return true;
}

// Runs on the network's thread: only the ad is held at once; the rest waits for the main loop.
void KRGoogleAdsHandler::OnAppOpenAdLoaded(std::shared_ptr<platform::ads::AppOpenAd> ad,
                                           const std::string* error) {
    // Requesting stays until the main loop runs the queued step, so a request made in between is
    // turned down.
    m_appOpenStatus = AdStatus::Requesting;
    if (error) {
        // The queued step runs later, when the pointer is no longer valid, so it carries its own
        // copy of the text.
        std::string message = *error;
        platform::ads::MainLoopQueue::ExecuteInUpdate([this, message] {
            engine::Log::Info("AppOpenAd load failed, error: " + message);
            m_appOpenStatus = AdStatus::FailedToLoad;
        });
        return;
    }
    m_appOpenAd = std::move(ad);
    platform::ads::MainLoopQueue::ExecuteInUpdate([this] {
        engine::Log::Info("AppOpenAd loaded. Please background the app and return.");
        m_appOpenStatus = AdStatus::Loaded;
    });
}

bool KRGoogleAdsHandler::ShowAppOpenAd() {
    // An ad already on screen counts as shown, so the facade does not try another adapter.
    if (m_isShowingAppOpenAd)
        return true;
    if (!m_appOpenAd)
        return false;
    std::shared_ptr<platform::ads::AppOpenAd> ad = m_appOpenAd;
    // The ad's own handlers hold it weakly: a strong hold would keep the ad (and them) alive for ever.
    std::weak_ptr<platform::ads::AppOpenAd> weak = ad;
    // Shared cleanup of the dismissed and failed handlers. The locked pointer keeps the ad alive
    // through Destroy(); m_appOpenAd is cleared only if it still holds this same ad, so a newer
    // one is not thrown away. Clearing it lets RequestAndLoadAppOpenAd ask again.
    auto drop = [this, weak] {
        std::shared_ptr<platform::ads::AppOpenAd> shown = weak.lock();
        if (!shown)
            return;
        shown->Destroy();
        if (m_appOpenAd == shown)
            m_appOpenAd = nullptr;
    };
    ad->OnAdDidDismissFullScreenContent = [this, drop] {
        // The flag changes at once, but the cleanup waits for the main loop, so the ad is not
        // destroyed from inside its own handler.
        m_isShowingAppOpenAd = false;
        platform::ads::MainLoopQueue::ExecuteInUpdate([drop] {
            engine::Log::Info("AppOpenAd dismissed.");
            drop();
        });
    };
    ad->OnAdFailedToPresentFullScreenContent = [this, drop](const AdError& e) {
        m_isShowingAppOpenAd = false;
        std::string message = e.GetMessage();
        platform::ads::MainLoopQueue::ExecuteInUpdate([drop, message] {
            engine::Log::Info("AppOpenAd present failed, error: " + message);
            drop();
        });
    };
    ad->OnAdDidPresentFullScreenContent = [this] {
        m_isShowingAppOpenAd = true;
        platform::ads::MainLoopQueue::ExecuteInUpdate([] { engine::Log::Info("AppOpenAd presented."); });
    };
    ad->OnAdDidRecordImpression = [] {
        platform::ads::MainLoopQueue::ExecuteInUpdate(
            [] { engine::Log::Info("AppOpenAd recorded an impression."); });
    };
    ad->OnPaidEvent = [](int64_t value, const std::string& currency) {
        // Captured by copy, because currency is a reference that may be gone when the main loop
        // runs this.
        platform::ads::MainLoopQueue::ExecuteInUpdate([value, currency] {
            engine::Log::Info(fmt::format("{0} (currency: {1}, value: {2}",
                                          "AppOpenAd received a paid event.", currency, value));
        });
    };
    ad->Show();
    return true;
}

// Banner and rewarded events: log, then set the state.

void KRGoogleAdsHandler::HandleAdLoaded() {
    engine::Log::Info("HandleAdLoaded event received");
    m_bannerStatus = AdStatus::Loaded;
}

void KRGoogleAdsHandler::HandleAdFailedToLoad(const std::string& message) {
    engine::Log::Info("HandleFailedToReceiveAd event received with message: " + message);
    m_bannerStatus = AdStatus::FailedToLoad;
}

void KRGoogleAdsHandler::HandleAdOpened() {
    engine::Log::Info("HandleAdOpened event received");
    m_bannerStatus = AdStatus::Opened;
}

void KRGoogleAdsHandler::HandleAdClosed() {
    engine::Log::Info("HandleAdClosed event received");
    m_bannerStatus = AdStatus::Closed;
}

void KRGoogleAdsHandler::HandleRewardedAdLoaded() {
    engine::Log::Info("HandleRewardedAdLoaded event received");
    m_videoStatus = AdStatus::Loaded;
}

void KRGoogleAdsHandler::HandleRewardedAdFailedToLoad(const std::string& message) {
    engine::Log::Info("HandleRewardedAdFailedToLoad event received with message: " + message);
    m_videoStatus = AdStatus::FailedToLoad;
}

void KRGoogleAdsHandler::HandleRewardedAdOpening() {
    engine::Log::Info("HandleRewardedAdOpening event received");
    m_videoStatus = AdStatus::Opened;
}

void KRGoogleAdsHandler::HandleRewardedAdFailedToShow(const std::string& message) {
    engine::Log::Info("HandleRewardedAdFailedToShow event received with message: " + message);
    m_videoStatus = AdStatus::Closed;
    // A video that cannot be shown still reports (false, true), so a caller waiting for the end is
    // not left waiting.
    if (m_OnVideoResult)
        m_OnVideoResult(false, true);
}

// Reports finished without success. This does not undo an earned reward: the facade keeps SUCCESS
// and only sets its finished flag.
void KRGoogleAdsHandler::HandleRewardedAdClosed() {
    engine::Log::Info("HandleRewardedAdClosed event received");
    m_videoStatus = AdStatus::Closed;
    if (m_OnVideoResult)
        m_OnVideoResult(false, true);
}

// Reports success with finished still false; the end comes with HandleRewardedAdClosed. A video
// watched to its reward thus goes Opened, Shown, Closed, and one left early goes Opened, Closed.
void KRGoogleAdsHandler::HandleUserEarnedReward(double amount, const std::string& type) {
    engine::Log::Info("HandleRewardedAdRewarded event received for " + AmountText(amount) + " " + type);
    m_videoStatus = AdStatus::Shown;
    if (m_OnVideoResult)
        m_OnVideoResult(true, false);
}

nlohmann::ordered_json KRGoogleAdsHandler::DumpState() const {
    nlohmann::ordered_json j;
    j["banner"] = AdStatusName(m_bannerStatus);
    nlohmann::ordered_json slots = nlohmann::ordered_json::array();
    // One entry per slot in array order, so the place in the list tells which slot it is.
    for (const auto& slot : m_interstitials)
        slots.push_back(AdStatusName(slot->Status()));
    j["interstitial"] = slots;
    j["rewarded"] = AdStatusName(m_videoStatus);
    j["appOpen"] = AdStatusName(m_appOpenStatus);
    j["bannerShowing"] = m_isBannerShowing;
    j["appOpenShowing"] = m_isShowingAppOpenAd;
    j["screen"] = platform::ads::TestAdScreen::Snapshot();
    return j;
}

}  // namespace KR
