/*
 * Declares a slot that owns one ad object at a time and follows it through a status updated by the
 * ad's events.
 */
#pragma once

#include <memory>
#include <string>

#include "framework/ads/AdStatus.h"

namespace platform::ads {
class InterstitialAd;
}

namespace KR {

class KRGoogleAdsHandler;

// One interstitial slot of the network adapter; an empty ad unit id makes it inert.
class GGInterstitialAd {
  public:
    GGInterstitialAd(std::string adUnitID, KRGoogleAdsHandler* googleAds);

    void RequestNewAd();
    // True only if this call showed a loaded ad; bRequestNew may start a load for a later call.
    bool ShowInterstitial(bool bRequestNew);
    bool IsLoaded() const;
    bool IsValid() const;
    bool IsShowing() const;
    AdStatus Status() const { return m_interstitialStatus; }

  private:
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();

    std::shared_ptr<platform::ads::InterstitialAd> m_interstitial;
    AdStatus m_interstitialStatus = AdStatus::Invalid;
    std::string m_adUnitID;
    // Not owned; must be valid when an ad closes.
    KRGoogleAdsHandler* m_googleAds;
};

}  // namespace KR
