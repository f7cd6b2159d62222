/*
 * Ties each integer setting to a storage key and a compile-time default, and exposes them through
 * static accessors. The class has no instance state, so callers need neither an object nor any
 * set-up order within it.
 */
#pragma once

namespace KR {

// The stored pacing and prompt values, one getter and one setter per key, each with its default.
class KRRemoteCfgs {
  public:
    // Handed to the store by the getters only; no setter or start-up step here writes these
    // numbers into it.
    static constexpr int default_ad = 0;
    static constexpr int first_ad_seconds = 40;
    static constexpr int ad_frequency_seconds = 40;
    static constexpr int first_ad_level = 1;
    static constexpr int ad_frequency_levels = 1;
    static constexpr int rating_pop_up = 2;
    static constexpr int please_rate_pop_up = 5;
    // Getter and setter share these exact strings. Changing one cuts the getter off from values
    // already stored under the old key.
    static constexpr const char* remoteDefault_ad = "defaulf_ad";
    static constexpr const char* remoteFirst_ad_seconds = "first_ad_seconds";
    static constexpr const char* remoteAd_frequency_seconds = "ad_frequency_seconds";
    static constexpr const char* remoteFirst_ad_level = "first_ad_level";
    static constexpr const char* remoteAd_frequency_levels = "ad_frequency_levels";
    static constexpr const char* remote_rating_pop_up = "rating_pop_up";
    static constexpr const char* remote_please_rate_pop_up = "please_rate_pop_up";

    static int GetDefaultAd();
    static int GetFirstAdSeconds();
    static int GetAdFequencySeconds();
    static int GetFirstAdLevel();
    static int GetAdFequencyLevels();
    static int GetRatingPopUp();
    static int GetPleaseRatePopUp();
    static void SetDefaultAd(int v);
    static void SetFirstAdSeconds(int v);
    static void SetAdFequencySeconds(int v);
    static void SetFirstAdLevel(int v);
    static void SetAdFequencyLevels(int v);
    static void SetRatingPopUp(int v);
    static void SetPleaseRatePopUp(int v);
};

}  // namespace KR
