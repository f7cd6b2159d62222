/*
 * Reads and writes integer settings in the key-value store. A getter hands its key and the
 * matching compile-time default to KeyValueStore::GetInt, and the setter of the same pair writes
 * that key through SetInt. No value is cached in the class, so each call goes to the store.
 */
#include "framework/services/KRRemoteCfgs.h"

#include "engine/store/KeyValueStore.h"

namespace KR {

using engine::KeyValueStore;

int KRRemoteCfgs::GetDefaultAd() {
    return KeyValueStore::GetInt(remoteDefault_ad, default_ad);
}
int KRRemoteCfgs::GetFirstAdSeconds() {
    return KeyValueStore::GetInt(remoteFirst_ad_seconds, first_ad_seconds);
}
int KRRemoteCfgs::GetAdFequencySeconds() {
    return KeyValueStore::GetInt(remoteAd_frequency_seconds, ad_frequency_seconds);
}
int KRRemoteCfgs::GetFirstAdLevel() {
    return KeyValueStore::GetInt(remoteFirst_ad_level, first_ad_level);
}
int KRRemoteCfgs::GetAdFequencyLevels() {
    return KeyValueStore::GetInt(remoteAd_frequency_levels, ad_frequency_levels);
}
int KRRemoteCfgs::GetRatingPopUp() {
    return KeyValueStore::GetInt(remote_rating_pop_up, rating_pop_up);
}
int KRRemoteCfgs::GetPleaseRatePopUp() {
    return KeyValueStore::GetInt(remote_please_rate_pop_up, please_rate_pop_up);
}

// The setters pass the number on unchecked, so zero and negative values go to the store as given;
// a caller that needs a range has to enforce it before the call.
void KRRemoteCfgs::SetDefaultAd(int v) {
    KeyValueStore::SetInt(remoteDefault_ad, v);
}
void KRRemoteCfgs::SetFirstAdSeconds(int v) {
    KeyValueStore::SetInt(remoteFirst_ad_seconds, v);
}
void KRRemoteCfgs::SetAdFequencySeconds(int v) {
    KeyValueStore::SetInt(remoteAd_frequency_seconds, v);
}
void KRRemoteCfgs::SetFirstAdLevel(int v) {
    KeyValueStore::SetInt(remoteFirst_ad_level, v);
}
void KRRemoteCfgs::SetAdFequencyLevels(int v) {
    KeyValueStore::SetInt(remoteAd_frequency_levels, v);
}
void KRRemoteCfgs::SetRatingPopUp(int v) {
    KeyValueStore::SetInt(remote_rating_pop_up, v);
}
void KRRemoteCfgs::SetPleaseRatePopUp(int v) {
    KeyValueStore::SetInt(remote_please_rate_pop_up, v);
}

}  // namespace KR
