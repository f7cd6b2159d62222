#pragma once

#include <functional>

namespace KR {

// What the rating pages take from the rest of the framework: the two remote pacing counts (stored
// by the remote configuration under "rating_pop_up" and "please_rate_pop_up"), the game's icon, and
// the ad facade's request to skip the next interstitial after the player went to rate.
class RatingConfig {
  public:
    static constexpr const char* kRatingPopUp = "rating_pop_up";
    static constexpr const char* kPleaseRatePopUp = "please_rate_pop_up";
    static constexpr const char* kGameIcon = "Icon/icon";

    // Openings before the like question (default 2) and after it before the rate request (default 5).
    static int GetRatingPopUp();
    static int GetPleaseRatePopUp();

    // The ad facade registers how it skips its next interstitial; until then this does nothing.
    static void SetIgnoreInterstitial(std::function<void()> ignore);
    static void IgnoreNextInterstitial();
};

}  // namespace KR
