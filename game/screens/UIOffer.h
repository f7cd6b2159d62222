#pragma once

#include <string>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/object/Component.h"
#include "engine/object/FieldList.h"
#include "engine/object/Object.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "framework/motion/MovOnEnable.h"
#include "game/screens/UIFlyCoin.h"
#include "game/screens/UIItemCost.h"
#include "game/screens/VideoButtonBehavior.h"

namespace Potwise {

// The selling screen: buyers bid for the finished pot one after another (bad, good, then the best
// offer behind a rewarded video); the accepted price flies into the coin counter coin by coin, then
// the sold panel shows and a tap moves on to the next level.
class UIOffer : public engine::Component {
  public:
    enum class Deal { None, Bad, Good, Best };

    engine::Ref<engine::ui::Canvas> m_canvas;
    engine::Ref<engine::ui::Label> m_titleText;
    engine::Ref<UIItemCost> m_plyCost;
    engine::Ref<UIItemCost> m_drillCost;
    engine::Ref<UIItemCost> m_paintCost;
    engine::Ref<UIItemCost> m_totalCost;
    engine::Ref<UIItemCost> m_offerPriceCost;
    engine::Ref<engine::ui::Button> m_nextOfferButton;
    engine::Ref<engine::ui::Button> m_accpetOfferButton;
    engine::Ref<engine::GameObject> m_soldHolder;
    engine::Ref<engine::ui::Label> m_nextOfferText;
    engine::Ref<engine::ui::Label> m_soldPriceText;
    engine::Ref<engine::GameObject> m_goodDealObj;
    engine::Ref<engine::GameObject> m_badDealObj;
    engine::Ref<engine::GameObject> m_bestDealObj;
    engine::Ref<VideoButtonBehavior> m_bestOfferButtonBehavior;
    engine::Ref<Tesmoor::MovOnEnable> m_barMovHelper;
    int m_offerPrice = 0;
    int m_cost = 0;
    int m_currOffer = 0;
    std::vector<int> m_offerPrices = std::vector<int>(3, 0);
    engine::Ref<UIFlyCoin> m_uiCoinTemplate;
    engine::Ref<engine::Transform> m_coinWorldMarker;
    engine::Ref<engine::Transform> m_soldCoinMarker;
    std::vector<engine::Ref<UIFlyCoin>> m_coinsPool;
    std::vector<engine::Ref<UIFlyCoin>> m_collectedCoins;
    float m_timer = 0.0f;

    // Ranges added to the pot value: min included, max excluded.
    static constexpr engine::Vec2 BAD_OFFER_MAX{5.0f, 15.0f};
    static constexpr engine::Vec2 GOOD_OFFER_MAX{50.0f, 75.0f};
    static constexpr engine::Vec2 BEST_OFFER_MAX{125.0f, 150.0f};

    static constexpr const char* NEXT_OFFER_TEXT = "Next Offer";
    static constexpr const char* BEST_OFFER_TEXT = "Best Offer\n<size=150%><sprite=1></size>";

    static void Fields(engine::FieldList<UIOffer>& f);

    // The sale of one pot, drawn from the shared random generator: count - 1 ordinary offers (bad or
    // good, by the level), then the best offer. Used by the screen and by the economy tool.
    static std::vector<int> GenerateOfferPrices(int cost, int level, int count);
    // Which deal a price is for a pot of this value (None between the bands).
    static Deal DealOf(int price, int cost);
    static const char* DealName(Deal deal);

    void ShowCost(int totalCost);
    void ShowCost(int plyCost, int drillCost, int paintCost);
    void ShowSold();
    void GetOffer();
    // Shows the next offer; true when it is (or already was) the last one.
    bool NextOffer();
    void AccpetOffer();
    void UpdateDealText();
    bool IsBadOffer() const;
    bool IsGoodOffer() const;
    bool IsBestOffer() const;
    bool IsExist(int p) const;
    static bool BoolSort(bool b1, bool b2);
    void OnButtonClicked(const std::string& buttonName);
    void ShowVideoAd();
    void OnBestOfferRewaredCallback(bool success);
    void GiveCoins(engine::Transform* tm, int number);
    UIFlyCoin* GetDiamondObj();
    void CollectCoin(UIFlyCoin* coin, float delay);

    // The sold panel is showing.
    bool IsSold() const;
    // Every price accepted in this run, in order (for the state dump and the tools).
    static const std::vector<int>& AcceptedPrices();
    static void ClearAcceptedPrices();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    engine::Routine Collect();
    void StartCollect();
    void SetButtonsShown(bool shown);
    void WritePrice(engine::Ref<UIItemCost>& line, int price);
    float m_lastCoinSound = -1.0f;
};

}  // namespace Potwise
