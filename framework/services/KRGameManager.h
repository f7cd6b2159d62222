/*
 * Declares the state of the pending video request and the points where a derived manager can step
 * in. The public purchase calls are fixed and forward to protected virtual hooks, so the event and
 * restore bookkeeping around them stays in one place.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/object/Component.h"
#include "engine/object/FieldList.h"

namespace KR {

// The one place gameplay asks for a rewarded video and learns its outcome, and where the store's
// purchase results would reach the game. Purchasing is inert in this game.
class KRGameManager : public engine::Component {
  public:
    using OnRewaredCallBack = std::function<void(bool success)>;

    // A plain pointer that does not own the manager; it is set in Awake and cleared in OnDestroy
    // if it still points to the same object.
    static inline KRGameManager* I = nullptr;

    bool m_isAutoPurchasing = true;
    bool m_restoring = false;
    // This and the extra data are -1 when no request is pending.
    int m_videoAdsPosition = -1;
    int m_videoAdsExtraData = -1;
    // True from a successful ShowVideoAds until OnRewared; Update does nothing while it is false.
    bool m_waittingForVideo = false;
    // Seconds the video has been seen as finished without a break; it returns to 0 if the finished
    // state drops.
    float m_timeSinceFinished = 0.0f;
    OnRewaredCallBack m_rewaredCallBack;

    void Awake() override;
    void Start() override {}
    void Update() override;
    void OnDestroy() override;

    // Returns true once the video has been asked for; the outcome comes later through the
    // callback.
    virtual bool ShowVideoAds(int p, int extraData, OnRewaredCallBack callBack);
    virtual void OnRewared(bool success);
    bool IsShowingAds() const { return m_waittingForVideo; }

    void OnPurchaseFailed(const std::string& productID, const std::string& err);
    void OnPurchaseSuccessed(const std::string& productID, int amount);
    void OnTransactionsRestored(bool success);

    static bool BuyProduct(const std::string& productID);
    static void RestorePurchases() {}
    static void RegisterIAPCallBack() {}

    static void Fields(engine::FieldList<KRGameManager>& f) {
        f.Add("m_isAutoPurchasing", &KRGameManager::m_isAutoPurchasing);
    }

  protected:
    virtual void PurchaseFailed(const std::string& productID, const std::string& err);
    virtual void PurchaseSuccessed(const std::string& productID, int amount);
    virtual void TransactionsRestored(bool success);
};

}  // namespace KR
