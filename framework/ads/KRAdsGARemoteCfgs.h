#pragma once

namespace KR {

// The pacing values the ad facade reads from the store (written by the remote configuration).
class KRAdsGARemoteCfgs {
  public:
    static constexpr int ad_on = 1;
    static constexpr int first_ad = 90;
    static constexpr int freq_ad = 75;
    static constexpr const char* remote_ad_on = "ad_on";
    static constexpr const char* remote_first_ad = "first_ad";
    static constexpr const char* remote_freq_ad = "freq_ad";

    static int GetFirstAd();
    static int GetFreqAd();
    static bool IsAdOn();
    static void SetFirstAd(int v);
    static void SetFreqAd(int v);
    static void SetAdOn(bool isOn);
    static void Init();
    static bool IsUpToDate() { return m_isUpdate; }
    static void UpdateConfigs();
    static void ResetForNewRun() { m_isUpdate = false; }

  private:
    static inline bool m_isUpdate = false;
};

}  // namespace KR
