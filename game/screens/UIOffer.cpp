/*
 * Runs a sale from the first bid to the next scene. ShowCost draws the list of prices and shows
 * its first entry; the buttons step through it or accept, and the step to the last entry goes
 * through a rewarded video. Accepting starts Collect, which launches one coin for each unit of the
 * price and waits while Update moves the coins, credits them and empties m_collectedCoins. Then
 * the sold panel opens, and its active flag is what lets Update take the closing tap.
 */
#include "game/screens/UIOffer.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "framework/ads/KRAdsHandler.h"
#include "framework/motion/MovOnEnable.h"
#include "framework/services/DPGameManager.h"
#include "framework/services/KRAudioManager.h"
#include "game/level/LevelManager.h"
#include "game/level/UserData.h"
#include "game/screens/ScreenButtons.h"
#include "game/screens/UICoinsText.h"
#include "game/screens/UIFlyCoin.h"
#include "game/screens/UIItemCost.h"
#include "game/screens/UISelectSpecialLevel.h"
#include "game/screens/VideoButtonBehavior.h"

namespace Potwise {
namespace {

// Function-local statics, so the list exists before its first use and the reset listener is
// registered just once, on the first call. The list is shared by all instances and is emptied on
// an engine reset or by ClearAcceptedPrices.
std::vector<int>& Accepted() {
    static std::vector<int> prices;
    static const int cleared = engine::Engine::AddResetListener([] { prices.clear(); });
    (void)cleared;
    return prices;
}

int RandomIn(const engine::Vec2& range) {
    return engine::Random::Range(static_cast<int>(range.x), static_cast<int>(range.y));
}

}  // namespace

void UIOffer::Fields(engine::FieldList<UIOffer>& f) {
    f.Add("m_canvas", &UIOffer::m_canvas)
        .Add("m_titleText", &UIOffer::m_titleText)
        .Add("m_plyCost", &UIOffer::m_plyCost)
        .Add("m_drillCost", &UIOffer::m_drillCost)
        .Add("m_paintCost", &UIOffer::m_paintCost)
        .Add("m_totalCost", &UIOffer::m_totalCost)
        .Add("m_offerPriceCost", &UIOffer::m_offerPriceCost)
        .Add("m_nextOfferButton", &UIOffer::m_nextOfferButton)
        .Add("m_accpetOfferButton", &UIOffer::m_accpetOfferButton)
        .Add("m_soldHolder", &UIOffer::m_soldHolder)
        .Add("m_nextOfferText", &UIOffer::m_nextOfferText)
        .Add("m_soldPriceText", &UIOffer::m_soldPriceText)
        .Add("m_goodDealObj", &UIOffer::m_goodDealObj)
        .Add("m_badDealObj", &UIOffer::m_badDealObj)
        .Add("m_bestDealObj", &UIOffer::m_bestDealObj)
        .Add("m_bestOfferButtonBehavior", &UIOffer::m_bestOfferButtonBehavior)
        .Add("m_barMovHelper", &UIOffer::m_barMovHelper)
        .Add("m_uiCoinTemplate", &UIOffer::m_uiCoinTemplate)
        .Add("m_coinWorldMarker", &UIOffer::m_coinWorldMarker)
        .Add("m_soldCoinMarker", &UIOffer::m_soldCoinMarker);
}

std::vector<int> UIOffer::GenerateOfferPrices(int cost, int level, int count) {
    const int ordinary = std::max(count - 1, 0);
    // Which ordinary offers are good (true) and which bad (false).
    std::vector<bool> good;
    if (level < 5) {
        // Early levels teach the sale: a bad offer first, then (levels 1 and 2) a good one.
        good.push_back(false);
        if (level <= 2)
            good.push_back(true);
        while (static_cast<int>(good.size()) < ordinary)
            good.push_back(engine::Random::Value() >= 0.35f);
        // Puts bad offers before good ones, so an early sale doesn't go from a good bid to a bad
        // one: bad, good, bad becomes bad, bad, good.
        std::stable_sort(good.begin(), good.end(), BoolSort);
    } else {
        // The integer division makes a single step: levels 5 to 14 give 0 and a limit of 0.375,
        // level 15 and up give 1 and 0.475, so good offers become rarer. This branch keeps the
        // order as drawn.
        const float t = 0.375f + 0.1f * std::min(1, level / 15);
        for (int i = 0; i < ordinary; ++i)
            good.push_back(engine::Random::Value() >= t);
    }
    // The early branch can hold more entries than needed: with count 1 there are no ordinary
    // offers, yet level 1 has pushed two.
    good.resize(ordinary);

    std::vector<int> prices(std::max(count, 0), -1);
    for (int i = 0; i < ordinary; ++i) {
        int price = 0;
        // Redraws until the price differs from the earlier ones. This ends only while the band
        // still has an unused value: the bad band has 10 and the good one 25, so a much larger
        // count needs wider bands.
        do {
            price = cost + RandomIn(good[i] ? GOOD_OFFER_MAX : BAD_OFFER_MAX);
        } while (std::find(prices.begin(), prices.end(), price) != prices.end());
        prices[i] = price;
    }
    // Needs no check for duplicates: the best band starts at cost + 125, above the good band's
    // highest price of cost + 74.
    if (count > 0)
        prices[count - 1] = cost + RandomIn(BEST_OFFER_MAX);
    return prices;
}

UIOffer::Deal UIOffer::DealOf(int price, int cost) {
    // For a cost of 100: up to 115 is bad, even below the cost; 150 to 175 is good; 225 and up is
    // best; the gaps 116 to 149 and 176 to 224 are none.
    if (price <= cost + static_cast<int>(BAD_OFFER_MAX.y))
        return Deal::Bad;
    if (price >= cost + static_cast<int>(GOOD_OFFER_MAX.x) &&
        price <= cost + static_cast<int>(GOOD_OFFER_MAX.y))
        return Deal::Good;
    if (price >= cost + static_cast<int>(BEST_OFFER_MAX.x))
        return Deal::Best;
    return Deal::None;
}

const char* UIOffer::DealName(Deal deal) {
    switch (deal) {
        case Deal::Bad:
            return "bad";
        case Deal::Good:
            return "good";
        case Deal::Best:
            return "best";
        case Deal::None:
            break;
    }
    return "none";
}

void UIOffer::Awake() {
    BindButtonsByName(GetGameObject(), {"AcceptOfferButton", "NextOfferButton", "SelectSpecialLevelsButton"},
                      [this](const std::string& name) { OnButtonClicked(name); });
}

void UIOffer::OnEnable() {
    if (m_canvas) {
        m_canvas->SetRenderMode(engine::ui::RenderMode::ScreenSpaceCamera);
        m_canvas->SetWorldCamera(engine::Camera::Main());
    }
}

void UIOffer::ShowCost(int totalCost) {
    // Must be set before GetOffer, which draws the prices from it and rates the deal against it.
    m_cost = totalCost;
    SetButtonsShown(true);
    if (m_soldHolder)
        m_soldHolder->SetActive(false);
    if (m_barMovHelper)
        m_barMovHelper->GetGameObject()->SetActive(true);
    m_offerPrice = -1;
    GetOffer();
    m_timer = 0.0f;
    GetGameObject()->SetActive(true);
}

void UIOffer::ShowCost(int plyCost, int drillCost, int paintCost) {
    const int total = plyCost + drillCost + paintCost;
    WritePrice(m_plyCost, plyCost);
    WritePrice(m_drillCost, drillCost);
    WritePrice(m_paintCost, paintCost);
    WritePrice(m_totalCost, total);
    ShowCost(total);
}

// Opens the sold panel without a sale: no offer is drawn and no price recorded. With m_soldHolder
// set, IsSold is then true and Update accepts the closing tap.
void UIOffer::ShowSold() {
    GetGameObject()->SetActive(true);
    if (m_barMovHelper)
        m_barMovHelper->GetGameObject()->SetActive(false);
    if (m_soldPriceText)
        m_soldPriceText->SetText("");
    if (m_soldHolder)
        m_soldHolder->SetActive(true);
}

void UIOffer::GetOffer() {
    if (m_nextOfferText)
        m_nextOfferText->SetText(NEXT_OFFER_TEXT);
    m_currOffer = 0;
    // The vector's present size is the number of offers, 3 by default, and carries over from draw
    // to draw. It must be at least 1, as the first entry is read next.
    m_offerPrices =
        GenerateOfferPrices(m_cost, UserData::GetLastLevel(), static_cast<int>(m_offerPrices.size()));
    m_offerPrice = m_offerPrices[m_currOffer];
    WritePrice(m_offerPriceCost, m_offerPrice);
    UpdateDealText();
}

bool UIOffer::NextOffer() {
    const int n = static_cast<int>(m_offerPrices.size());
    if (m_currOffer >= n - 1)
        return true;
    ++m_currOffer;
    m_offerPrice = m_offerPrices[m_currOffer];
    if (m_offerPriceCost && m_offerPriceCost->m_itemPriceText) {
        // Replays the price's show animation.
        engine::GameObject* label = m_offerPriceCost->m_itemPriceText->GetGameObject();
        label->SetActive(false);
        label->SetActive(true);
    }
    WritePrice(m_offerPriceCost, m_offerPrice);
    // One offer is left after this one, and it is the best: with 3 offers this holds at index 1.
    // OnButtonClicked makes the same test to ask for the video, so the two must change together.
    if (n == m_currOffer + 2 && m_nextOfferText)
        m_nextOfferText->SetText(BEST_OFFER_TEXT);
    UpdateDealText();
    return m_currOffer >= n - 1;
}

void UIOffer::AccpetOffer() {
    if (m_soldPriceText)
        m_soldPriceText->SetText(UICoinsText::GetPriceText(m_offerPrice));
    // With both buttons hidden, the offer can't be accepted a second time while the coins fly.
    SetButtonsShown(false);
    Accepted().push_back(m_offerPrice);
}

void UIOffer::UpdateDealText() {
    if (m_badDealObj)
        m_badDealObj->SetActive(IsBadOffer());
    if (m_goodDealObj)
        m_goodDealObj->SetActive(IsGoodOffer());
    if (m_bestDealObj)
        m_bestDealObj->SetActive(IsBestOffer());
}

bool UIOffer::IsBadOffer() const {
    return DealOf(m_offerPrice, m_cost) == Deal::Bad;
}

bool UIOffer::IsGoodOffer() const {
    return DealOf(m_offerPrice, m_cost) == Deal::Good;
}

bool UIOffer::IsBestOffer() const {
    return DealOf(m_offerPrice, m_cost) == Deal::Best;
}

bool UIOffer::IsExist(int p) const {
    return std::find(m_offerPrices.begin(), m_offerPrices.end(), p) != m_offerPrices.end();
}

bool UIOffer::BoolSort(bool b1, bool b2) {
    return !b1 && b2;
}

void UIOffer::OnButtonClicked(const std::string& buttonName) {
    const int n = static_cast<int>(m_offerPrices.size());
    if (buttonName == "AcceptOfferButton") {
        StartCollect();
    } else if (buttonName == "NextOfferButton") {
        // Leaving the last ordinary offer costs a video. With 3 offers, the click at index 0 just
        // calls NextOffer and the click at index 1 comes here.
        if (n == m_currOffer + 2) {
            ShowVideoAd();
        } else if (NextOffer()) {
            SetButtonsShown(false);
        }
    } else if (buttonName == "SelectSpecialLevelsButton") {
        if (LevelManager::I && LevelManager::I->m_selectSpecialUI)
            LevelManager::I->m_selectSpecialUI->GetGameObject()->SetActive(true);
    }
}

void UIOffer::ShowVideoAd() {
    KR::KRAdsHandler* ads = KR::KRAdsHandler::Instance();
    // Without a game manager no video can be shown either: the button says so the same way.
    if (!ads || !ads->IsRewardBasedVideoLoaded() || !DPGameManager::I) {
        if (m_bestOfferButtonBehavior)
            m_bestOfferButtonBehavior->StartBehaviour();
        return;
    }
    // The result arrives through a callback, which holds a reference it can test instead of a bare
    // this.
    engine::Ref<UIOffer> self = this;
    DPGameManager::I->ShowVideoAds(DPGameManager::VideoPlace::BestOffer, -1, [self](bool success) {
        if (self)
            self->OnBestOfferRewaredCallback(success);
    });
}

void UIOffer::OnBestOfferRewaredCallback(bool success) {
    // Without the reward the current offer and its buttons stay, so it can still be accepted.
    if (!success)
        return;
    // Moves to the best price first, since the sale that follows takes m_offerPrice as it stands.
    NextOffer();
    StartCollect();
}

void UIOffer::GiveCoins(engine::Transform* tm, int number) {
    const engine::Vec3 from = tm ? tm->Position() : GetTransform()->Position();
    for (int i = 0; i < number; ++i) {
        UIFlyCoin* coin = GetDiamondObj();
        if (!coin)
            return;
        // Placed before CollectCoin, because Collect stores the resulting local position as the
        // start of the burst.
        coin->GetTransform()->SetPosition(from);
        CollectCoin(coin, engine::Random::Value() * 0.25f);
    }
}

UIFlyCoin* UIOffer::GetDiamondObj() {
    while (!m_coinsPool.empty()) {
        engine::Ref<UIFlyCoin> coin = m_coinsPool.front();
        m_coinsPool.erase(m_coinsPool.begin());
        if (!coin)
            continue;
        coin->GetTransform()->SetParent(m_coinWorldMarker.Get(), false);
        coin->GetGameObject()->SetActive(true);
        return coin.Get();
    }
    if (!m_uiCoinTemplate)
        return nullptr;
    engine::GameObject* clone =
        engine::GameObject::Instantiate(m_uiCoinTemplate->GetGameObject(), m_coinWorldMarker.Get());
    return clone->GetComponent<UIFlyCoin>();
}

void UIOffer::CollectCoin(UIFlyCoin* coin, float delay) {
    coin->GetTransform()->SetParent(m_coinWorldMarker.Get(), true);
    coin->Collect(delay);
    m_collectedCoins.push_back(coin);
}

bool UIOffer::IsSold() const {
    return m_soldHolder && m_soldHolder->ActiveSelf();
}

const std::vector<int>& UIOffer::AcceptedPrices() {
    return Accepted();
}

void UIOffer::ClearAcceptedPrices() {
    Accepted().clear();
}

void UIOffer::Update() {
    // Runs backwards, so that erasing entry i doesn't shift the entries still to be visited.
    for (int i = static_cast<int>(m_collectedCoins.size()) - 1; i >= 0; --i) {
        engine::Ref<UIFlyCoin> coin = m_collectedCoins[i];
        if (coin && !coin->OnUpdate())
            continue;
        m_collectedCoins.erase(m_collectedCoins.begin() + i);
        // A coin that no longer exists leaves the list too, or Collect would go on waiting for it;
        // it adds nothing to the balance.
        if (!coin)
            continue;
        coin->GetGameObject()->SetActive(false);
        m_coinsPool.push_back(coin);
        UserData::AddCoins(1);
        const float now = engine::Time::TimeSinceStart();
        // At most one tick in 0.05 s, however many coins land. The first one plays because the
        // stored time starts at -1, and a clock that has gone back doesn't mute the sound.
        if (m_lastCoinSound < 0.0f || now - m_lastCoinSound >= 0.05f || now < m_lastCoinSound) {
            KR::KRAudioManager::Play("coin_tick");
            m_lastCoinSound = now;
        }
    }
    if (IsSold()) {
        m_timer += engine::Time::DeltaTime();
        // Collect zeroes m_timer as it opens the panel, so a tap in the first half second, perhaps
        // meant for the coin flight, doesn't close it. Taps on other UI are left to that UI.
        if (engine::Input::GetMouseButtonDown(0) && m_timer > 0.5f &&
            !LevelManager::IsPointerOverUIObject()) {
            GetGameObject()->SetActive(false);
            LevelManager::ReloadScene();
        }
    }
}

void UIOffer::StartCollect() {
    StartCoroutine(Collect());
}

engine::Routine UIOffer::Collect() {
    AccpetOffer();
    GiveCoins(m_soldCoinMarker.Get(), m_offerPrice);
    while (!m_collectedCoins.empty())
        co_await engine::NextFrame();
    co_await engine::WaitForSeconds(0.25f);
    if (m_barMovHelper)
        m_barMovHelper->SetOut();
    co_await engine::WaitForSeconds(0.5f);
    if (m_soldHolder)
        m_soldHolder->SetActive(true);
    m_timer = 0.0f;
}

void UIOffer::SetButtonsShown(bool shown) {
    if (m_accpetOfferButton)
        m_accpetOfferButton->GetGameObject()->SetActive(shown);
    if (m_nextOfferButton)
        m_nextOfferButton->GetGameObject()->SetActive(shown);
}

void UIOffer::WritePrice(engine::Ref<UIItemCost>& line, int price) {
    if (line && line->m_itemPriceText)
        line->m_itemPriceText->SetText(UICoinsText::GetPriceText(price));
}

}  // namespace Potwise
