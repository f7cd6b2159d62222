#pragma once

namespace KR {

// Fetches "ad_on", "first_ad" and "freq_ad" from the analytics service's remote configuration once
// per process, stores them, and applies the ad switch to the ad facade.
class KRGARemoteCfgs {
  public:
    static constexpr int ad_on = 1;
    static constexpr int first_ad = 60;
    static constexpr int freq_ad = 45;
    static constexpr const char* remote_ad_on = "ad_on";
    static constexpr const char* remote_first_ad = "first_ad";
    static constexpr const char* remote_freq_ad = "freq_ad";

    static void Init();
    static void UpdateConfigs();
    static int GetFirstAd();
    static int GetFreqAd();
    static bool IsAdOn();
    static void SetFirstAd(int v);
    static void SetFreqAd(int v);
    static void SetAdOn(bool isOn);
    static bool IsUpdated() { return m_isUpdate; }
    // A new process (tests and the runner start one run after another).
    static void ResetForNewRun() { m_isUpdate = false; }

  private:
    static inline bool m_isUpdate = false;
};

}  // namespace KR
