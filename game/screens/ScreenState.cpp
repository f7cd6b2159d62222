/*
 * Builds the JSON sections that describe the offer, the coins and the level progress.
 * AddScreenStateSections passes the functions themselves, so each one reads the saved data and the
 * scene objects when it is called, not at registration. The ordered JSON type keeps the keys in
 * the order they are written.
 */
#include "game/screens/ScreenState.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/StateDump.h"
#include "game/level/UserData.h"
#include "game/screens/UICoinsText.h"
#include "game/screens/UIOffer.h"

namespace Potwise {

nlohmann::ordered_json OfferState() {
    nlohmann::ordered_json state = nlohmann::ordered_json::object();
    const UIOffer* offer = engine::GameObject::FindObjectOfType<UIOffer>(true);
    if (offer) {
        state["cost"] = offer->m_cost;
        state["prices"] = offer->m_offerPrices;
        state["current"] = offer->m_currOffer;
        // One badge per price in the same order, so the two arrays can be read side by side by
        // index.
        nlohmann::ordered_json badges = nlohmann::ordered_json::array();
        // A screen that has not made offers yet holds no prices: no badges either.
        for (int price : offer->m_offerPrices)
            badges.push_back(
                UIOffer::DealName(price > 0 ? UIOffer::DealOf(price, offer->m_cost) : UIOffer::Deal::None));
        state["badges"] = badges;
        state["sold"] = offer->IsSold();
    } else {
        // The same keys are written without an offer screen, so a reader of the dump need not test
        // whether they exist.
        state["cost"] = nullptr;
        state["prices"] = nlohmann::ordered_json::array();
        state["current"] = nullptr;
        state["badges"] = nlohmann::ordered_json::array();
        state["sold"] = false;
    }
    state["accepted"] = UIOffer::AcceptedPrices();
    return state;
}

nlohmann::ordered_json CoinsState() {
    nlohmann::ordered_json state = nlohmann::ordered_json::object();
    state["stored"] = UserData::GetCoins();
    // Unlike the offer search, this one does not ask for inactive objects, so shown is null while
    // the counter is hidden.
    const UICoinsText* counter = engine::GameObject::FindObjectOfType<UICoinsText>();
    // While UICoinsText is counting up, this number is below the stored one.
    state["shown"] = counter ? nlohmann::ordered_json(counter->m_currCoins) : nlohmann::ordered_json(nullptr);
    return state;
}

nlohmann::ordered_json ProgressState() {
    nlohmann::ordered_json state = nlohmann::ordered_json::object();
    state["lastLevel"] = UserData::GetLastLevel();
    nlohmann::ordered_json specials = nlohmann::ordered_json::array();
    for (int id = 0; id < SPECIAL_LEVEL_COUNT; ++id) {
        // Finished is tested first, so a level that is both finished and unlocked reads as
        // finished.
        const char* look = UserData::IsSpecialLevelFinished(id)   ? "finished"
                           : UserData::IsSpecialLevelUnlocked(id) ? "unlocked"
                                                                  : "locked";
        specials.push_back(look);
    }
    state["specials"] = specials;
    return state;
}

void AddScreenStateSections() {
    engine::StateDump::AddSection("offer", OfferState);
    engine::StateDump::AddSection("coins", CoinsState);
    engine::StateDump::AddSection("progress", ProgressState);
}

}  // namespace Potwise
