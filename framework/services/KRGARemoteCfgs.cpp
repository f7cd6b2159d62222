/*
 * Keeps the ad timing and the ad switch in the key-value store and passes them on to the ad rules
 * and the ads handler. Init applies the stored values, so a start without remote data still has
 * settings to work with. UpdateConfigs later replaces them with the remote values, once per
 * process, and goes through the same setters, so that stored and applied values stay in step.
 */
#include "framework/services/KRGARemoteCfgs.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "framework/ads/KRAdsHandler.h"
#include "framework/services/KRRemoteCfgs.h"
#include "framework/services/RemoteNumber.h"
#include "platform/analytics/Analytics.h"

namespace KR {

using engine::KeyValueStore;

int KRGARemoteCfgs::GetFirstAd() {
    return KeyValueStore::GetInt(remote_first_ad, first_ad);
}

int KRGARemoteCfgs::GetFreqAd() {
    return KeyValueStore::GetInt(remote_freq_ad, freq_ad);
}

bool KRGARemoteCfgs::IsAdOn() {
    // Only a stored 1 counts as on; other numbers read as off.
    return KeyValueStore::GetInt(remote_ad_on, ad_on) == 1;
}

void KRGARemoteCfgs::SetFirstAd(int v) {
    KeyValueStore::SetInt(remote_first_ad, v);
    // The value is read back from the store, so the running ad rules get what the next start will
    // read.
    KRRemoteCfgs::SetFirstAdSeconds(GetFirstAd());
}

void KRGARemoteCfgs::SetFreqAd(int v) {
    KeyValueStore::SetInt(remote_freq_ad, v);
    KRRemoteCfgs::SetAdFequencySeconds(GetFreqAd());
}

void KRGARemoteCfgs::SetAdOn(bool isOn) {
    // 1.
    KeyValueStore::SetInt(remote_ad_on, isOn ? 1 : 0);
    // The switch is stored before this lookup, so it is kept even when there is no handler to
    // apply it to.
    KRAdsHandler* ads = KRAdsHandler::Instance();
    if (!ads)
        return;
    // 2., 3. A bought no-ads state keeps banner and interstitials off whatever the switch says:
    // otherwise every start (which applies the stored switch) would bring them back.
    ads->NoBanner = !isOn || ads->IsNoAdsActived();
    ads->NoInterstitial = !isOn || ads->IsNoAdsActived();
    // 4.
    if (!isOn)
        ads->HideBanner();
}

void KRGARemoteCfgs::Init() {
    KRRemoteCfgs::SetFirstAdLevel(1000000);
    KRRemoteCfgs::SetAdFequencyLevels(1000000);
    KRRemoteCfgs::SetFirstAdSeconds(GetFirstAd());
    KRRemoteCfgs::SetAdFequencySeconds(GetFreqAd());
    SetAdOn(IsAdOn());
}

// While the remote data is not ready this returns without setting m_isUpdate, so a later call can
// try again.
void KRGARemoteCfgs::UpdateConfigs() {
    // 1.
    if (m_isUpdate || !platform::analytics::Analytics::IsRemoteConfigsReady())
        return;
    // 2., 3. A text that is no whole number leaves that key as it is stored.
    const std::optional<int> a = RemoteNumber(remote_ad_on, ad_on);
    const std::optional<int> f = RemoteNumber(remote_first_ad, first_ad);
    const std::optional<int> q = RemoteNumber(remote_freq_ad, freq_ad);
    // 4.
    if (f)
        KRRemoteCfgs::SetFirstAdSeconds(*f);
    if (q)
        KRRemoteCfgs::SetAdFequencySeconds(*q);
    if (f)
        SetFirstAd(*f);
    if (q)
        SetFreqAd(*q);
    // Without a usable remote value the stored switch is applied again. Because only 1 means on, a
    // remote 2 is passed as off and stored as 0.
    const int on = a ? *a : KeyValueStore::GetInt(remote_ad_on, ad_on);
    SetAdOn(on == 1);
    // 5.
    engine::Log::Info("ad_on " + std::to_string(on));
    engine::Log::Info("first_ad " + std::to_string(f ? *f : GetFirstAd()));
    engine::Log::Info("freq_ad " + std::to_string(q ? *q : GetFreqAd()));
    // 6.
    m_isUpdate = true;
    // 7.
    if (KRAdsHandler* handler = KRAdsHandler::Instance())
        handler->ResetTimer(0);
}

}  // namespace KR
