#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace platform::ads {

class BannerView;

// What the test network puts on the screen, drawn by the engine on a canvas above the game: the
// banner strip, and one full-screen ad at a time (an interstitial with a close button, a rewarded
// video counting down to its reward, an app-open ad). Main loop only.
class TestAdScreen {
  public:
    enum class Kind { Interstitial, Rewarded, AppOpen };

    struct Presentation {
        Kind kind = Kind::Interstitial;
        std::function<void()> onReward;  // rewarded: the countdown reached its end
        std::function<void()> onClose;   // the ad left the screen
    };

    // Puts a full-screen ad up; false when one is already showing.
    static bool Present(Presentation presentation);
    static bool IsPresenting();
    static Kind PresentingKind();
    // Closes the full-screen ad now (its close button, or the auto-close of headless runs).
    static void Close();

    // The banner the screen shows while it is loaded and visible (the newest one set).
    static void SetBanner(std::weak_ptr<BannerView> banner);
    static bool BannerShown();

    // Main loop, once per frame: countdowns, the reward, auto-close, the drawn objects.
    static void Update(double now);
    // Seconds left on the rewarded countdown (0 once earned).
    static double CountdownLeft();

    static nlohmann::ordered_json Snapshot();
    static void Reset();
};

}  // namespace platform::ads
