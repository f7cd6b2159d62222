#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ads {

// The mobile advertising SDK as the game's adapter uses it, served by the test ad network
// (AdNetwork): ad objects load after the set latency, fill by the fill setting, and report their
// events from the network's worker thread. Handlers are plain callbacks: a handler must only set
// state, and hand anything more to the main loop through MainLoopQueue.

struct AdRequest {};  // no targeting

struct AdError {
    std::string message;
    const std::string& GetMessage() const { return message; }
};

struct Reward {
    double Amount = 0.0;
    std::string Type;
};

// Numbered as the adapter's banner positions.
enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};
enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4
};
enum class AppState { Background = 0, Foreground = 1 };
const char* AppStateName(AppState state);

struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize Banner() { return {320, 50}; }
};

enum class TagForChildDirectedTreatment { Unspecified = -1, False = 0, True = 1 };

struct RequestConfiguration {
    TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
    std::vector<std::string> testDeviceIds;
};

struct InitializationStatus {
    bool ready = true;
};

class MobileAds {
  public:
    static void SetiOSAppPauseOnBackground(bool pause);
    static bool IOSAppPauseOnBackground();
    static void SetRequestConfiguration(const RequestConfiguration& configuration);
    static const RequestConfiguration& GetRequestConfiguration();
    // Starts the SDK; the completion runs on the main loop at the next frame.
    static void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    static bool IsInitialized();
    // Drops the SDK's state for a fresh run (the runner and tests).
    static void ResetForNewRun(bool threaded = true);
};

// The SDK's main-loop queue: the action runs at the start of the next frame, on the main loop.
class MainLoopQueue {
  public:
    static void ExecuteInUpdate(std::function<void()> action);
};

// Foreground/background notifications of the application (on the main loop).
class AppStateEventNotifier {
  public:
    static int Subscribe(std::function<void(AppState)> listener);
    static void Unsubscribe(int id);
};

class BannerView : public std::enable_shared_from_this<BannerView> {
  public:
    static std::shared_ptr<BannerView> Create(const std::string& adUnitId, AdSize size, AdPosition position);

    std::function<void()> OnAdLoaded;
    std::function<void(const AdError&)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void SetPosition(AdPosition position);
    void Destroy();

    bool IsLoaded() const { return m_loaded; }
    bool IsVisible() const { return m_visible && !m_destroyed; }
    bool IsDestroyed() const { return m_destroyed; }
    AdPosition Position() const { return m_position; }
    const std::string& AdUnitId() const { return m_adUnitId; }

  private:
    BannerView() = default;
    std::string m_adUnitId;
    AdSize m_size;
    AdPosition m_position = AdPosition::Bottom;
    bool m_visible = true;  // a new banner shows itself once loaded, as the SDK's does
    bool m_loaded = false;
    bool m_destroyed = false;
    uint64_t m_load = 0;  // only the newest load reports
};

class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
  public:
    static std::shared_ptr<InterstitialAd> Create(const std::string& adUnitId);

    std::function<void()> OnAdLoaded;
    std::function<void(const AdError&)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return m_loaded; }
    void Show();
    void Destroy();
    bool IsDestroyed() const { return m_destroyed; }

  private:
    InterstitialAd() = default;
    std::string m_adUnitId;
    bool m_loaded = false;
    bool m_shown = false;
    bool m_destroyed = false;
};

class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
  public:
    static std::shared_ptr<RewardedAd> Create(const std::string& adUnitId);

    std::function<void()> OnAdLoaded;
    std::function<void(const AdError&)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void(const AdError&)> OnAdFailedToShow;
    std::function<void(const Reward&)> OnUserEarnedReward;
    std::function<void()> OnAdClosed;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return m_loaded; }
    void Show();

  private:
    RewardedAd() = default;
    std::string m_adUnitId;
    bool m_loaded = false;
    bool m_shown = false;
};

class AppOpenAd : public std::enable_shared_from_this<AppOpenAd> {
  public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, const AdError* error)>;
    // The callback comes from the network's worker thread after the load latency.
    static void LoadAd(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request,
                       LoadCallback callback);

    std::function<void()> OnAdDidDismissFullScreenContent;
    std::function<void(const AdError&)> OnAdFailedToPresentFullScreenContent;
    std::function<void()> OnAdDidPresentFullScreenContent;
    std::function<void()> OnAdDidRecordImpression;
    std::function<void(int64_t value, const std::string& currencyCode)> OnPaidEvent;

    void Show();
    void Destroy();
    bool IsDestroyed() const { return m_destroyed; }

  private:
    AppOpenAd() = default;
    std::string m_adUnitId;
    bool m_destroyed = false;
    bool m_shown = false;
};

}  // namespace platform::ads
