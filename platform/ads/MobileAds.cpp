/*
 * Implements the ad objects on top of AdNetwork's event queue and TestAdScreen's display. A load
 * decides at once whether it fills, then posts an event that reports the result after the latency.
 * Show hands the full-screen kinds to the screen together with callbacks, and these post the
 * closing and reward events back to the network instead of calling handlers directly. One engine
 * hook per frame drives it all, installed by Initialize or ResetForNewRun; without either, posted
 * events are not pumped from here. Pending events hold ads weakly for loads and, for rewarded and
 * app-open shows, strongly.
 */
#include "platform/ads/MobileAds.h"

#include <map>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/TestAdScreen.h"

namespace platform::ads {
namespace {

struct SdkState {
    bool pauseOnBackground = false;
    RequestConfiguration configuration;
    bool initialized = false;
    // Not cleared by ResetForNewRun: the engine hooks stay installed, and a second set would
    // update the screen and pump the network twice a frame.
    bool hooked = false;
    uint64_t nextLoad = 1;
    std::map<int, std::function<void(AppState)>> appStateListeners;
    int nextListener = 1;
};

SdkState& Sdk() {
    static SdkState state;
    return state;
}

AdNetwork& Net() {
    return AdNetwork::Get();
}

// Every frame: the screen's countdowns first (they post events due now), then the network delivers
// what is due and runs the main-loop queue. Pause notifications become app-state notifications.
void HookIntoEngine() {
    SdkState& sdk = Sdk();
    if (sdk.hooked)
        return;
    sdk.hooked = true;
    engine::Engine::AddHook(engine::FramePhase::BeginFrame, [] {
        const double now = engine::Time::RealtimeSinceStartup();
        TestAdScreen::Update(now);
        Net().Pump(now);
    });
    engine::Application::AddPauseListener([](bool paused) {
        // A copy is walked, so a listener may subscribe or unsubscribe during the notification
        // without upsetting the loop. One removed meanwhile is still called this time.
        auto listeners = Sdk().appStateListeners;
        for (auto& [id, listener] : listeners)
            listener(paused ? AppState::Background : AppState::Foreground);
    });
}

AdError NoFill() {
    return AdError{"No fill (the test network is set not to fill this request)."};
}

}  // namespace

const char* AppStateName(AppState state) {
    return state == AppState::Foreground ? "Foreground" : "Background";
}

void MobileAds::SetiOSAppPauseOnBackground(bool pause) {
    Sdk().pauseOnBackground = pause;
}

bool MobileAds::IOSAppPauseOnBackground() {
    return Sdk().pauseOnBackground;
}

void MobileAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
    Sdk().configuration = configuration;
}

const RequestConfiguration& MobileAds::GetRequestConfiguration() {
    return Sdk().configuration;
}

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    HookIntoEngine();
    Sdk().initialized = true;
    // The completion is queued even though the SDK is ready already, so the caller never sees it
    // run inside Initialize. Each call queues its own completion.
    if (onComplete)
        Net().RunOnMainLoop([onComplete] { onComplete(InitializationStatus{}); });
}

bool MobileAds::IsInitialized() {
    return Sdk().initialized;
}

void MobileAds::ResetForNewRun(bool threaded) {
    SdkState& sdk = Sdk();
    sdk.pauseOnBackground = false;
    sdk.configuration = {};
    sdk.initialized = false;
    // nextListener keeps counting across runs, so an id left from an earlier run can't remove a
    // listener of the new one.
    sdk.appStateListeners.clear();
    TestAdScreen::Reset();
    Net().Restart(NetworkSettings::FromAppSettings(), threaded);
    // Hooks in here as well, so the network is pumped in the new run even before Initialize is
    // called.
    HookIntoEngine();
}

void MainLoopQueue::ExecuteInUpdate(std::function<void()> action) {
    Net().RunOnMainLoop(std::move(action));
}

int AppStateEventNotifier::Subscribe(std::function<void(AppState)> listener) {
    int id = Sdk().nextListener++;
    Sdk().appStateListeners.emplace(id, std::move(listener));
    return id;
}

void AppStateEventNotifier::Unsubscribe(int id) {
    Sdk().appStateListeners.erase(id);
}

// Banner.

std::shared_ptr<BannerView> BannerView::Create(const std::string& adUnitId, AdSize size,
                                               AdPosition position) {
    // The constructor is private, which rules out make_shared. The object must belong to a
    // shared_ptr, or weak_from_this in LoadAd would give an empty pointer and its events would be
    // dropped.
    std::shared_ptr<BannerView> banner(new BannerView());
    banner->m_adUnitId = adUnitId;
    banner->m_size = size;
    banner->m_position = position;
    TestAdScreen::SetBanner(banner);
    return banner;
}

void BannerView::LoadAd(const AdRequest&) {
    if (m_destroyed)
        return;
    // Numbers the loads so that a newer one silences the older: after two quick calls m_load is 2,
    // and the event carrying 1 returns without reporting.
    const uint64_t load = ++m_load;
    // Settled when the request is made, not when its event arrives, so the every-Nth count follows
    // the order of the calls across all ad kinds.
    const bool fills = Net().NextRequestFills();
    // A weak pointer lets a banner dropped by its owner die during the latency; its event then
    // does nothing.
    std::weak_ptr<BannerView> weak = weak_from_this();
    Net().Post(Net().Settings().loadLatency, [weak, load, fills] {
        auto self = weak.lock();
        if (!self || self->m_destroyed || self->m_load != load)
            return;
        if (fills) {
            self->m_loaded = true;
            if (self->OnAdLoaded)
                self->OnAdLoaded();
        } else if (self->OnAdFailedToLoad) {
            self->OnAdFailedToLoad(NoFill());
        }
    });
}

void BannerView::Show() {
    m_visible = true;
}

void BannerView::Hide() {
    m_visible = false;
}

void BannerView::SetPosition(AdPosition position) {
    m_position = position;
}

void BannerView::Destroy() {
    // Events still queued check this flag and stay silent. It also outlasts a later Show, since
    // IsVisible requires the banner not to be destroyed.
    m_destroyed = true;
    m_visible = false;
}

// Interstitial.

std::shared_ptr<InterstitialAd> InterstitialAd::Create(const std::string& adUnitId) {
    std::shared_ptr<InterstitialAd> ad(new InterstitialAd());
    ad->m_adUnitId = adUnitId;
    return ad;
}

void InterstitialAd::LoadAd(const AdRequest&) {
    if (m_destroyed)
        return;
    const bool fills = Net().NextRequestFills();
    std::weak_ptr<InterstitialAd> weak = weak_from_this();
    // Loads are not numbered here as they are for banners, so each one reports its own result
    // unless the ad is destroyed or gone by then.
    Net().Post(Net().Settings().loadLatency, [weak, fills] {
        auto self = weak.lock();
        if (!self || self->m_destroyed)
            return;
        if (fills) {
            self->m_loaded = true;
            if (self->OnAdLoaded)
                self->OnAdLoaded();
        } else if (self->OnAdFailedToLoad) {
            self->OnAdFailedToLoad(NoFill());
        }
    });
}

// A shown interstitial reports itself loaded until it closes, so a new request made while it is on
// the screen keeps it (and its closed event) instead of replacing it.
void InterstitialAd::Show() {
    // m_shown is never cleared, so one object goes on the screen at most once; the next
    // interstitial needs a new object.
    if (m_destroyed || !m_loaded || m_shown)
        return;
    m_shown = true;
    std::weak_ptr<InterstitialAd> weak = weak_from_this();
    // Used both by the screen when the ad closes and below when it is refused. It goes through
    // Post so the handler runs as a network event, never inside Show.
    auto closed = [weak] {
        Net().Post(0.0, [weak] {
            auto self = weak.lock();
            if (!self || self->m_destroyed)
                return;
            self->m_loaded = false;
            if (self->OnAdClosed)
                self->OnAdClosed();
        });
    };
    if (!TestAdScreen::Present({TestAdScreen::Kind::Interstitial, nullptr, closed})) {
        closed();  // another full-screen ad is up: this one closes at once
        return;
    }
    // Posted only after the screen has accepted the ad, so a refused one reports a close with no
    // opening before it.
    Net().Post(0.0, [weak] {
        auto self = weak.lock();
        if (self && !self->m_destroyed && self->OnAdOpening)
            self->OnAdOpening();
    });
}

void InterstitialAd::Destroy() {
    m_destroyed = true;
    m_loaded = false;
}

// Rewarded.

std::shared_ptr<RewardedAd> RewardedAd::Create(const std::string& adUnitId) {
    std::shared_ptr<RewardedAd> ad(new RewardedAd());
    ad->m_adUnitId = adUnitId;
    return ad;
}

void RewardedAd::LoadAd(const AdRequest&) {
    const bool fills = Net().NextRequestFills();
    std::weak_ptr<RewardedAd> weak = weak_from_this();
    // Only a weak reference while loading: the strong one that keeps the ad alive is taken in
    // Show.
    Net().Post(Net().Settings().loadLatency, [weak, fills] {
        auto self = weak.lock();
        if (!self)
            return;
        if (fills) {
            self->m_loaded = true;
            if (self->OnAdLoaded)
                self->OnAdLoaded();
        } else if (self->OnAdFailedToLoad) {
            self->OnAdFailedToLoad(NoFill());
        }
    });
}

void RewardedAd::Show() {
    if (!m_loaded || m_shown)
        return;
    // Cleared at the start, unlike the interstitial, which stays loaded until it closes. With
    // m_shown set too, a show that fails below can't be tried again on this object.
    m_loaded = false;
    m_shown = true;
    // The network keeps the ad alive while it is on the screen, whatever the caller drops.
    std::shared_ptr<RewardedAd> self = shared_from_this();
    auto failed = [self](const std::string& message) {
        Net().Post(0.0, [self, message] {
            if (self->OnAdFailedToShow)
                self->OnAdFailedToShow(AdError{message});
        });
    };
    // Checked before the screen is involved, so this outcome leaves the screen free and reports
    // neither an opening nor a close.
    if (Net().Settings().rewardedOutcome == NetworkSettings::RewardedOutcome::FailToShow) {
        failed("The test network is set to fail showing rewarded videos.");
        return;
    }
    TestAdScreen::Presentation p;
    p.kind = TestAdScreen::Kind::Rewarded;
    // Reward and close are posted separately. When both fall in the same frame, they are delivered
    // in the order in which the screen called them.
    p.onReward = [self] {
        Net().Post(0.0, [self] {
            if (self->OnUserEarnedReward)
                self->OnUserEarnedReward(Reward{10.0, "coins"});
        });
    };
    p.onClose = [self] {
        Net().Post(0.0, [self] {
            if (self->OnAdClosed)
                self->OnAdClosed();
        });
    };
    if (!TestAdScreen::Present(std::move(p))) {
        failed("Another ad is on the screen.");
        return;
    }
    Net().Post(0.0, [self] {
        if (self->OnAdOpening)
            self->OnAdOpening();
    });
}

// App-open.

void AppOpenAd::LoadAd(const std::string& adUnitId, ScreenOrientation, const AdRequest&,
                       LoadCallback callback) {
    const bool fills = Net().NextRequestFills();
    // Captures by value because the caller's arguments are gone by the time the event runs. A load
    // without a callback still counts as a request for the fill setting.
    Net().Post(Net().Settings().loadLatency, [adUnitId, fills, callback] {
        if (!callback)
            return;
        if (!fills) {
            AdError error = NoFill();
            // The error is a local variable, so the pointer is valid only during the callback;
            // copy the message to keep it. Success passes the ad and a null error instead.
            callback(nullptr, &error);
            return;
        }
        std::shared_ptr<AppOpenAd> ad(new AppOpenAd());
        ad->m_adUnitId = adUnitId;
        callback(ad, nullptr);
    });
}

void AppOpenAd::Show() {
    // No loaded test is needed, since the object is created only when a load fills.
    if (m_destroyed || m_shown)
        return;
    m_shown = true;
    std::shared_ptr<AppOpenAd> self = shared_from_this();
    TestAdScreen::Presentation p;
    p.kind = TestAdScreen::Kind::AppOpen;
    p.onClose = [self] {
        Net().Post(0.0, [self] {
            if (!self->m_destroyed && self->OnAdDidDismissFullScreenContent)
                self->OnAdDidDismissFullScreenContent();
        });
    };
    if (!TestAdScreen::Present(std::move(p))) {
        Net().Post(0.0, [self] {
            if (self->OnAdFailedToPresentFullScreenContent)
                self->OnAdFailedToPresentFullScreenContent(AdError{"Another ad is on the screen."});
        });
        return;
    }
    // One event for all three reports, so they run back to back in this order. The destroyed flag
    // is tested once at the start: destroying the ad in the first handler does not hold back the
    // other two.
    Net().Post(0.0, [self] {
        if (self->m_destroyed)
            return;
        if (self->OnAdDidPresentFullScreenContent)
            self->OnAdDidPresentFullScreenContent();
        if (self->OnAdDidRecordImpression)
            self->OnAdDidRecordImpression();
        if (self->OnPaidEvent)
            self->OnPaidEvent(1000, "USD");
    });
}

void AppOpenAd::Destroy() {
    // Silences the present and dismiss events still to come, but does not itself take the ad off
    // the screen.
    m_destroyed = true;
}

}  // namespace platform::ads
