#pragma once

#include "framework/services/KRGameManager.h"

namespace Potwise {

// The game's manager: the base's rewarded videos, with a message when no video is available.
class DPGameManager : public KR::KRGameManager {
  public:
    enum class VideoPlace { SkipLevel = 0, BestOffer = 1, Free3Keys = 2, Earnedx3Coins = 3 };

    static inline DPGameManager* I = nullptr;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    bool ShowVideoAds(int p, int extraData, OnRewaredCallBack callBack) override;
    bool ShowVideoAds(VideoPlace p, int extraData, OnRewaredCallBack callBack) {
        return ShowVideoAds(static_cast<int>(p), extraData, std::move(callBack));
    }
    void OnRewared(bool success) override;

    static void AddCoins(int) {}

    static void Fields(engine::FieldList<DPGameManager>& f) {
        f.Add<bool>("m_isAutoPurchasing", &DPGameManager::m_isAutoPurchasing);
    }

    // "ADS NOT AVAILABLE!" with "OK" on the text pop-up, when there is one.
    static void ShowNoVideoMessage();

  protected:
    void PurchaseFailed(const std::string&, const std::string&) override {}
    void PurchaseSuccessed(const std::string&, int) override {}
    void TransactionsRestored(bool success) override;
};

}  // namespace Potwise
