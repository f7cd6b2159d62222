/*
 * Keeps one interstitial ad loaded, shown and tracked. RequestNewAd creates the ad object and
 * wires its events to the Handle methods, which record each stage in m_interstitialStatus;
 * ShowInterstitial shows the ad once it is loaded. A request has to come before the first show,
 * and a closed ad is reported to the owning handler.
 */
#include "framework/ads/GGInterstitialAd.h"

#include "engine/core/Log.h"
#include "framework/ads/KRGoogleAdsHandler.h"
#include "platform/ads/MobileAds.h"

namespace KR {

const char* AdStatusName(AdStatus status) {
    switch (status) {
        case AdStatus::Invalid:
            return "Invalid";
        case AdStatus::Requesting:
            return "Requesting";
        case AdStatus::Loaded:
            return "Loaded";
        case AdStatus::FailedToLoad:
            return "FailedToLoad";
        case AdStatus::Opened:
            return "Opened";
        case AdStatus::Started:
            return "Started";
        case AdStatus::Closed:
            return "Closed";
        case AdStatus::Shown:
            return "Shown";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "";
}

GGInterstitialAd::GGInterstitialAd(std::string adUnitID, KRGoogleAdsHandler* googleAds)
    : m_adUnitID(std::move(adUnitID)), m_googleAds(googleAds) {}

// A loaded ad is kept, so repeated calls don't throw it away. Otherwise a fresh ad object replaces
// the old one.
void GGInterstitialAd::RequestNewAd() {
    if (m_adUnitID.empty())
        return;
    if (m_interstitial) {
        if (m_interstitial->IsLoaded())
            return;
        m_interstitial->Destroy();  // a pending load is abandoned and started again
    }
    m_interstitial = platform::ads::InterstitialAd::Create(m_adUnitID);
    // The callbacks are attached before LoadAd so that no event of the load can be missed. They
    // capture this without owning it.
    m_interstitial->OnAdLoaded = [this] { HandleInterstitialLoaded(); };
    m_interstitial->OnAdFailedToLoad = [this](const platform::ads::AdError& e) {
        HandleInterstitialFailedToLoad(e.GetMessage());
    };
    m_interstitial->OnAdOpening = [this] { HandleInterstitialOpened(); };
    m_interstitial->OnAdClosed = [this] { HandleInterstitialClosed(); };
    m_interstitial->LoadAd(platform::ads::AdRequest{});
    m_interstitialStatus = AdStatus::Requesting;
}

bool GGInterstitialAd::ShowInterstitial(bool bRequestNew) {
    // With no ad object yet this returns before bRequestNew is considered, so it doesn't start the
    // first load.
    if (m_adUnitID.empty() || !m_interstitial)
        return false;
    if (m_interstitial->IsLoaded()) {
        m_interstitial->Show();
        m_interstitialStatus = AdStatus::Started;
        return true;
    }
    // A load in progress is left alone, because RequestNewAd would destroy it and start over.
    // After a failure or a close, a new load begins, but this call still returns false.
    if (bRequestNew && m_interstitialStatus != AdStatus::Requesting)
        RequestNewAd();
    engine::Log::Info("Interstitial is not ready yet");
    return false;
}

bool GGInterstitialAd::IsLoaded() const {
    return !m_adUnitID.empty() && m_interstitial && m_interstitial->IsLoaded();
}

// Says only that an ad object exists; it may still be loading or have failed.
bool GGInterstitialAd::IsValid() const {
    return !m_adUnitID.empty() && m_interstitial != nullptr;
}

bool GGInterstitialAd::IsShowing() const {
    return IsValid() && m_interstitialStatus == AdStatus::Started;
}

// Event handlers run on the network's thread: they log and set the state, nothing more.

void GGInterstitialAd::HandleInterstitialLoaded() {
    engine::Log::Info("HandleInterstitialLoaded event received");
    m_interstitialStatus = AdStatus::Loaded;
}

void GGInterstitialAd::HandleInterstitialFailedToLoad(const std::string& message) {
    engine::Log::Info("HandleInterstitialFailedToLoad event received with message: " + message);
    m_interstitialStatus = AdStatus::FailedToLoad;
}

void GGInterstitialAd::HandleInterstitialOpened() {
    engine::Log::Info("HandleInterstitialOpened event received");
    m_interstitialStatus = AdStatus::Opened;
}

void GGInterstitialAd::HandleInterstitialClosed() {
    engine::Log::Info("HandleInterstitialClosed event received");
    // Set before the handler is told, so code it runs already sees the slot as closed.
    m_interstitialStatus = AdStatus::Closed;
    m_googleAds->OnInterstitialEnd();
}

}  // namespace KR
