/*
 * Keeps the ad switch and timing numbers in the key-value store, where remote values replace the
 * built-in defaults. Init applies the stored switch to the ads handler at once; UpdateConfigs
 * later fetches remote values, stores them and restarts the handler's timer.
 */
#include "framework/ads/KRAdsGARemoteCfgs.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "framework/ads/KRAdsHandler.h"
#include "framework/services/RemoteNumber.h"
#include "platform/analytics/Analytics.h"

namespace KR {

int KRAdsGARemoteCfgs::GetFirstAd() {
    return engine::KeyValueStore::GetInt(remote_first_ad, first_ad);
}

int KRAdsGARemoteCfgs::GetFreqAd() {
    return engine::KeyValueStore::GetInt(remote_freq_ad, freq_ad);
}

bool KRAdsGARemoteCfgs::IsAdOn() {
    // Only 1 means on; any other stored number counts as off.
    return engine::KeyValueStore::GetInt(remote_ad_on, ad_on) == 1;
}

void KRAdsGARemoteCfgs::SetFirstAd(int v) {
    engine::KeyValueStore::SetInt(remote_first_ad, v);
}

void KRAdsGARemoteCfgs::SetFreqAd(int v) {
    engine::KeyValueStore::SetInt(remote_freq_ad, v);
}

void KRAdsGARemoteCfgs::SetAdOn(bool isOn) {
    // Stored before the handler is looked up, so the choice is kept even when there is no handler
    // to apply it to.
    engine::KeyValueStore::SetInt(remote_ad_on, isOn ? 1 : 0);
    KRAdsHandler* ads = KRAdsHandler::Instance();
    if (!ads)
        return;
    // A bought no-ads state keeps banner and interstitials off whatever the switch says.
    ads->NoBanner = !isOn || ads->IsNoAdsActived();
    ads->NoInterstitial = !isOn || ads->IsNoAdsActived();
    if (!isOn)
        ads->HideBanner();
}

void KRAdsGARemoteCfgs::Init() {
    SetAdOn(IsAdOn());
}

// Can be called repeatedly: it returns until remote config is ready, and after one successful pass
// m_isUpdate blocks further ones.
void KRAdsGARemoteCfgs::UpdateConfigs() {
    using platform::analytics::Analytics;
    if (m_isUpdate || !Analytics::IsRemoteConfigsReady())
        return;
    const std::optional<int> a = RemoteNumber(remote_ad_on, ad_on);
    const std::optional<int> f = RemoteNumber(remote_first_ad, first_ad);
    const std::optional<int> q = RemoteNumber(remote_freq_ad, freq_ad);
    // A missing remote number leaves the stored one untouched.
    if (f)
        SetFirstAd(*f);
    if (q)
        SetFreqAd(*q);
    // Without a remote switch the stored value is applied again, or the default if none is stored.
    const int on = a ? *a : engine::KeyValueStore::GetInt(remote_ad_on, ad_on);
    SetAdOn(on == 1);
    engine::Log::Info("ad_on " + std::to_string(on));
    engine::Log::Info("first_ad " + std::to_string(GetFirstAd()));
    engine::Log::Info("freq_ad " + std::to_string(GetFreqAd()));
    m_isUpdate = true;
    // Comes last, so the timer restarts with the new numbers already stored.
    if (KRAdsHandler* handler = KRAdsHandler::Instance())
        handler->ResetTimer(0);
}

}  // namespace KR
