/*
 * Runs one rewarded video request from start to result, and passes store results to overridable
 * hooks. ShowVideoAds records the request and starts the video, Update polls the ads handler until
 * the video counts as finished, and OnRewared clears the request, asks for the next video and
 * reports to the caller. One set of fields holds the request, so there is a single pending request
 * at a time.
 */
#include "framework/services/KRGameManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/ads/KRAdsHandler.h"
#include "platform/analytics/Analytics.h"

namespace KR {

void KRGameManager::Awake() {
    I = this;
    m_rewaredCallBack = nullptr;
}

void KRGameManager::OnDestroy() {
    if (I == this)
        I = nullptr;
}

bool KRGameManager::ShowVideoAds(int p, int extraData, OnRewaredCallBack callBack) {
    // 1.
    m_rewaredCallBack = std::move(callBack);
    m_videoAdsPosition = -1;
    m_videoAdsExtraData = -1;
    m_timeSinceFinished = 0.0f;
    // 2.
    KRAdsHandler* ads = KRAdsHandler::Instance();
    // With no video ready the caller gets false and the waiting flag is not set here, so this
    // request does not start the polling that leads to the callback.
    if (!ads || !ads->IsRewardBasedVideoLoaded())
        return false;
    // 3.
    m_waittingForVideo = true;
    m_videoAdsPosition = p;
    m_videoAdsExtraData = extraData;
    // 4.
    ads->ShowRewardBasedVideo(false);
    return true;
}

void KRGameManager::Update() {
    // 1.
    if (!m_waittingForVideo)
        return;
    KRAdsHandler* ads = KRAdsHandler::Instance();
    if (!ads)
        return;
    // 2.
    if (ads->IsRewaredVideoFinished()) {
        // The finished state must hold for 0.1 s before the outcome is read. The test comes before
        // the addition, so at 0.04 s a frame the timer reads 0, 0.04, 0.08 and 0.12, and the
        // fourth finished frame reports.
        if (m_timeSinceFinished >= 0.1f)
            OnRewared(ads->IsRewaredVideoShown());
        m_timeSinceFinished += engine::Time::DeltaTime();
    } else {
        // 3.
        m_timeSinceFinished = 0.0f;
    }
}

void KRGameManager::OnRewared(bool success) {
    KRAdsHandler* ads = KRAdsHandler::Instance();
    // Must come before the position is reset below, or the result would be recorded for -1.
    if (ads)
        ads->RecordRewarded(m_videoAdsPosition, success);
    // 1.
    m_videoAdsPosition = -1;
    m_videoAdsExtraData = -1;
    m_waittingForVideo = false;
    // 2.
    if (ads) {
        ads->ResetRewardedVideoFlags();
        ads->RequestRewaredVideo();
        ads->ResetTimer(0);
    }
    // 3. The callback may start the next video: take it first.
    OnRewaredCallBack callBack = std::move(m_rewaredCallBack);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly. This has
    // to happen before the call, or it would wipe a callback stored by a new request.
    m_rewaredCallBack = nullptr;
    if (callBack)
        callBack(success);
}

void KRGameManager::OnPurchaseFailed(const std::string& productID, const std::string& err) {
    PurchaseFailed(productID, err);
}

void KRGameManager::OnPurchaseSuccessed(const std::string& productID, int amount) {
    PurchaseSuccessed(productID, amount);
    // Restored purchases send no event; a new purchase of "NO_ADS" would send "IAP_NO_ADS".
    if (!m_restoring)
        platform::analytics::Analytics::NewDesignEvent("IAP_" + productID);
}

void KRGameManager::OnTransactionsRestored(bool success) {
    TransactionsRestored(success);
    // Cleared after the hook, so an override can still see that a restore was running.
    m_restoring = false;
}

bool KRGameManager::BuyProduct(const std::string&) {
    return false;
}

void KRGameManager::PurchaseFailed(const std::string&, const std::string&) {
    engine::Log::Info("OnPurchaseFailed");
}

void KRGameManager::PurchaseSuccessed(const std::string&, int) {
    engine::Log::Info("OnPurchaseSuccessed");
}

void KRGameManager::TransactionsRestored(bool) {
    engine::Log::Info("OnTransactionsRestored");
}

}  // namespace KR
