/*
 * Checks the sale: how three prices are drawn from a cost and a level, how a price is rated, and
 * how an offer is shown, skipped, accepted and paid out. ShowCost opens a sale with its first
 * offer, the next button moves through the offers, and the last one needs a completed video.
 * Accepting sends out one coin per coin of the price, the stored total grows as they land, and the
 * sold panel follows after a short wait. Prices come from the engine's random generator, so the
 * tests check bands and shares or fix the seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/StateDump.h"
#include "framework/services/DPGameManager.h"
#include "game/level/LevelManager.h"
#include "game/screens/ScreenState.h"
#include "platform/haptics/Haptics.h"
#include "tests/framework/ads/AdsFixture.h"
#include "tests/game/screens/ScreenFixture.h"

using Deal = Potwise::UIOffer::Deal;
using Potwise::UIOffer;

namespace screentest {

// Adds nothing to ScreenTest; it gives the sale tests a suite name of their own.
class OfferTest : public ScreenTest {};

// Rates each price against the same cost and keeps the order, so that a whole sale can be compared
// with one list of deals.
static std::vector<Deal> Deals(const std::vector<int>& prices, int cost) {
    std::vector<Deal> deals;
    for (int p : prices)
        deals.push_back(UIOffer::DealOf(p, cost));
    return deals;
}

TEST_F(OfferTest, EarlyLevelsTeachTheSale) {
    // Levels 1 and 2: bad, good, best, every time, in the bands the screen rates them by.
    for (int level : {1, 2}) {
        // Prices are random, so many draws are needed to probe the edges of the bands. For a cost
        // of 40 they run from 45 to 54, from 90 to 114 and from 165 to 189, with room between
        // them.
        for (int i = 0; i < 200; ++i) {
            std::vector<int> p = UIOffer::GenerateOfferPrices(40, level, 3);
            ASSERT_EQ(p.size(), 3u);
            EXPECT_GE(p[0], 45);
            EXPECT_LE(p[0], 54);
            EXPECT_GE(p[1], 90);
            EXPECT_LE(p[1], 114);
            EXPECT_GE(p[2], 165);
            EXPECT_LE(p[2], 189);
            EXPECT_EQ(Deals(p, 40), (std::vector<Deal>{Deal::Bad, Deal::Good, Deal::Best}));
        }
    }
}

TEST_F(OfferTest, GoodOfferSharesFollowTheLevel) {
    struct Case {
        int level;
        int firstGoodPercent;   // share of good first offers
        int secondGoodPercent;  // share of good second offers
    };
    // Levels 3-4: bad first offer, second good with 0.65; from 5 on independent draws, good with
    // 1 - 0.375 = 0.625, and from 15 on with 0.525.
    const int n = 4000;
    // The levels sit on both sides of each change: 4 and 5, then 14 and 15. 62 and 52 are the
    // shares 62.5 and 52.5 cut to whole percents.
    for (const Case& c : {Case{3, 0, 65}, Case{4, 0, 65}, Case{5, 62, 62}, Case{14, 62, 62}, Case{15, 52, 52},
                          Case{40, 52, 52}}) {
        int good[2] = {0, 0};
        for (int i = 0; i < n; ++i) {
            std::vector<int> p = UIOffer::GenerateOfferPrices(100, c.level, 3);
            // Only the first two offers vary in kind; the third is checked apart, because it must
            // be the best deal at every level in the table.
            for (int k = 0; k < 2; ++k)
                good[k] += UIOffer::DealOf(p[k], 100) == Deal::Good;
            EXPECT_EQ(UIOffer::DealOf(p[2], 100), Deal::Best);
        }
        // With 4000 draws the share scatters by about 0.8 points (one standard deviation), so 3
        // points leave ample room even with the half point cut from the expected value.
        EXPECT_NEAR(100.0 * good[0] / n, c.firstGoodPercent, 3.0) << "level " << c.level;
        EXPECT_NEAR(100.0 * good[1] / n, c.secondGoodPercent, 3.0) << "level " << c.level;
    }
}

TEST_F(OfferTest, OrdinaryOffersNeverRepeatAPrice) {
    // Late levels draw two offers of the same kind often; they must still differ.
    int sameKind = 0;
    for (int i = 0; i < 3000; ++i) {
        // A cost as low as 7 leaves few whole prices in a band, so equal prices would come up
        // often if nothing kept them apart.
        std::vector<int> p = UIOffer::GenerateOfferPrices(7, 30, 3);
        EXPECT_NE(p[0], p[1]);
        sameKind += UIOffer::DealOf(p[0], 7) == UIOffer::DealOf(p[1], 7);
    }
    // Independent draws at 0.525 give two of a kind about half the time (0.525² + 0.475² is about
    // 0.50), near 1500 of 3000. Passing 1000 shows that the check above really met such pairs.
    EXPECT_GT(sameKind, 1000);
}

TEST_F(OfferTest, TheSeedDecidesTheOffers) {
    auto sale = [](uint32_t seed) {
        // The generator is reseeded at the start of each run, so the 30 prices of a run depend on
        // the seed and not on what was drawn before.
        engine::Random::InitState(seed);
        std::vector<int> all;
        for (int i = 0; i < 10; ++i) {
            for (int p : UIOffer::GenerateOfferPrices(56, 9, 3))
                all.push_back(p);
        }
        return all;
    };
    EXPECT_EQ(sale(11), sale(11));
    EXPECT_NE(sale(11), sale(12));
}

TEST_F(OfferTest, BadgesFollowTheShownOffer) {
    struct Case {
        int price;
        Deal deal;
    };
    // The prices sit at the edges of the bands for a cost of 41: 56 is still bad and 57 has no
    // badge, 116 is still good and 117 has none, 165 has none and 166 is best.
    for (const Case& c : {Case{41, Deal::Bad}, Case{56, Deal::Bad}, Case{57, Deal::None},
                          Case{91, Deal::Good}, Case{116, Deal::Good}, Case{117, Deal::None},
                          Case{165, Deal::None}, Case{166, Deal::Best}, Case{400, Deal::Best}})
        EXPECT_EQ(UIOffer::DealOf(c.price, 41), c.deal) << c.price;

    UIOffer* offer = Offer();
    // Level 1 fixes the order bad, good, best, which makes the badges below predictable. It is
    // stored before ShowCost draws the prices.
    UserData::SetLastLevel(1);
    offer->ShowCost(41);
    EXPECT_TRUE(offer->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(offer->m_badDealObj->ActiveSelf());
    EXPECT_FALSE(offer->m_goodDealObj->ActiveSelf());
    EXPECT_FALSE(offer->m_bestDealObj->ActiveSelf());
    EXPECT_EQ(offer->m_nextOfferText->Text(), "Next Offer");
    EXPECT_EQ(offer->m_offerPriceCost->m_itemPriceText->Text(),
              std::to_string(offer->m_offerPrices[0]) + "<sprite=0>");

    Click(offer, "OfferBar/NextOfferButton");
    // The offers are counted from 0, so this is the second of three. The button now leads to the
    // last one, and its caption changes to say so.
    EXPECT_EQ(offer->m_currOffer, 1);
    EXPECT_EQ(offer->m_offerPrice, offer->m_offerPrices[1]);
    EXPECT_TRUE(offer->m_goodDealObj->ActiveSelf());
    EXPECT_FALSE(offer->m_badDealObj->ActiveSelf());
    EXPECT_EQ(offer->m_nextOfferText->Text(), "Best Offer\n<size=150%><sprite=1></size>");
}

TEST_F(OfferTest, BestOfferNeedsACompletedVideo) {
    UIOffer* offer = Offer();
    offer->ShowCost(41);
    // This moves to the second offer, the last that can be reached without a video.
    Click(offer, "OfferBar/NextOfferButton");
    platform::Haptics::ClearRecords();
    // No video is ready: the button wiggles with a failure pulse and the sale stays put.
    Click(offer, "OfferBar/NextOfferButton");
    EXPECT_EQ(offer->m_currOffer, 1);
    EXPECT_TRUE(offer->m_bestOfferButtonBehavior->Enabled());
    EXPECT_EQ(platform::Haptics::Count(platform::HapticPulse::Failure), 1);
    // 70 frames are a little more than a second, so the wiggle has ended and the button is upright
    // again.
    Frames(70);
    EXPECT_FALSE(offer->m_bestOfferButtonBehavior->Enabled()) << "the wiggle ends after a second";
    EXPECT_EQ(offer->m_nextOfferButton->GetTransform()->LocalEulerAngles(), Vec3(0.0f));

    // With no ad network in this test, the callback is called directly with the result a video
    // would report.
    offer->OnBestOfferRewaredCallback(false);
    EXPECT_EQ(offer->m_currOffer, 1) << "an unfinished video changes nothing";
    offer->OnBestOfferRewaredCallback(true);
    EXPECT_EQ(offer->m_currOffer, 2);
    EXPECT_TRUE(offer->m_bestDealObj->ActiveSelf());
    EXPECT_FALSE(offer->m_accpetOfferButton->GetGameObject()->ActiveSelf()) << "accepted at once";
    EXPECT_EQ(UIOffer::AcceptedPrices(), std::vector<int>{offer->m_offerPrices[2]});
}

// Frames until every coin of the sale has arrived.
static int FramesUntilLanded(UIOffer* offer) {
    // The count starts at 1 because a frame is stepped before the list is looked at. After 600
    // frames, 10 s, it gives up and returns -1, which the caller can assert on.
    for (int frame = 1; frame <= 600; ++frame) {
        engine::Engine::Step(1.0 / 60.0);
        if (offer->m_collectedCoins.empty())
            return frame;
    }
    return -1;
}

TEST_F(OfferTest, AcceptedPriceArrivesCoinByCoin) {
    UserData::SetCoins(30);
    UIOffer* offer = Offer();
    offer->ShowCost(41);
    // The price is read before the click so that later checks do not depend on what the offer
    // holds after the sale.
    const int price = offer->m_offerPrice;
    Click(offer, "OfferBar/AcceptOfferButton");
    EXPECT_EQ(offer->m_soldPriceText->Text(), std::to_string(price) + "<sprite=0>");
    EXPECT_FALSE(offer->m_accpetOfferButton->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(offer->m_nextOfferButton->GetGameObject()->ActiveSelf());
    EXPECT_EQ(static_cast<int>(offer->m_collectedCoins.size()), price) << "one coin per coin of the price";
    EXPECT_EQ(UserData::GetCoins(), 30) << "nothing is paid before a coin arrives";

    Frames(20);
    // The total is read in mid-flight: each coin pays when it lands, so the whole price must not
    // have arrived yet.
    const int midway = UserData::GetCoins();
    EXPECT_LT(midway, 30 + price) << "coins are still flying";
    const int frames = FramesUntilLanded(offer);
    ASSERT_GT(frames, 0);
    EXPECT_EQ(UserData::GetCoins(), 30 + price);
    // A landed coin moves from the flying list to the pool, so after the first sale the pool holds
    // exactly as many coins as were paid.
    EXPECT_EQ(static_cast<int>(offer->m_coinsPool.size()), price);
    EXPECT_FALSE(offer->IsSold()) << "the sold panel waits 0.75 s after the last coin";
    // 0.75 s is 45 frames, so 50 frames are enough for the panel to appear.
    Frames(50);
    EXPECT_TRUE(offer->IsSold());
    EXPECT_EQ(UIOffer::AcceptedPrices(), std::vector<int>{price});

    // The next sale reuses the pooled coins.
    const size_t children = offer->m_coinWorldMarker->ChildCount();
    offer->ShowCost(41);
    EXPECT_FALSE(offer->IsSold());
    Click(offer, "OfferBar/AcceptOfferButton");
    FramesUntilLanded(offer);
    EXPECT_EQ(UserData::GetCoins(), 30 + price + offer->m_offerPrice);
    // New coins may be created only when the second price is larger than the first. If the first
    // sale left 45 coins, a price of 50 may bring the count to 50, and a price of 42 must leave it
    // at 45.
    EXPECT_LE(offer->m_coinWorldMarker->ChildCount(), std::max<size_t>(children, offer->m_offerPrice));
}

// Sends a press and a release in separate frames at the same point, so one tap moves time on by
// two frames. The waits around it have to allow for that.
static void TapAt(float x, float y) {
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::PointerDown;
    e.x = x;
    e.y = y;
    engine::Input::QueueEvent(e);
    engine::Engine::Step(1.0 / 60.0);
    e.type = engine::InputEvent::Type::PointerUp;
    engine::Input::QueueEvent(e);
    engine::Engine::Step(1.0 / 60.0);
}

TEST_F(OfferTest, SoldPanelClosesOnATapOutsideItsControlsAfterHalfASecond) {
    Potwise::LevelManager::_specialLevelID = -1;
    UIOffer* offer = Offer();
    offer->ShowSold();
    // 10 frames are about 0.17 s, short of the half second. With the first tap and the next 30
    // frames, 42 frames or 0.7 s have passed before the second tap.
    Frames(10);
    TapAt(20, 20);
    EXPECT_TRUE(offer->GetGameObject()->ActiveSelf()) << "too early";
    Frames(30);
    TapAt(360, 340);  // on the panel's level-selection button
    EXPECT_TRUE(offer->GetGameObject()->ActiveSelf()) << "a tap on a control does not continue";
    TapAt(20, 20);
    EXPECT_FALSE(offer->GetGameObject()->ActiveSelf()) << "closed; the next level loads";
}

// The same, with the test ad network.
class OfferVideoTest : public testsupport::AdsTest, public ScreenBuilders {
  protected:
    // This fixture does not derive from ScreenTest, so it prepares the screens itself, after the
    // ad fixture has been set up.
    void SetUp() override {
        testsupport::AdsTest::SetUp();
        PrepareScreens();
    }
};

TEST_F(OfferVideoTest, WatchedVideoShowsAndSellsTheBestOffer) {
    Facade();
    auto* manager = GameObject::Create("GameManager")->AddComponent<Potwise::DPGameManager>();
    // The rest depends on a loaded video: without one the second click would only make the button
    // wiggle.
    ASSERT_TRUE(KR::KRAdsHandler::Instance()->IsRewardBasedVideoLoaded());
    UserData::SetCoins(100);
    UIOffer* offer = Offer();
    offer->ShowCost(41);
    Click(offer, "OfferBar/NextOfferButton");
    // The first click showed the second offer; this one asks for the best offer, which must not
    // appear until the video is done.
    Click(offer, "OfferBar/NextOfferButton");
    EXPECT_TRUE(manager->m_waittingForVideo) << "the best offer waits for the video";
    EXPECT_EQ(manager->m_videoAdsPosition, 1) << "asked for as the best offer";
    EXPECT_EQ(offer->m_currOffer, 1);
    EXPECT_FALSE(offer->m_bestOfferButtonBehavior->Enabled()) << "no wiggle while a video is ready";
    ASSERT_TRUE(RunUntil([&] { return offer->m_currOffer == 2; }));
    EXPECT_TRUE(offer->m_bestDealObj->ActiveSelf());
    // The price is kept before the coins fly, to compare with the payout and the accepted list.
    const int best = offer->m_offerPrices[2];
    ASSERT_TRUE(RunUntil([&] { return offer->IsSold(); }));
    EXPECT_EQ(UserData::GetCoins(), 100 + best) << "the best offer is sold at once, coin by coin";
    EXPECT_EQ(UIOffer::AcceptedPrices(), std::vector<int>{best});
}

TEST_F(OfferTest, ShowSoldPaysNothing) {
    UserData::SetCoins(12);
    UIOffer* offer = Offer();
    // ShowSold opens the panel without a sale, so no coins are sent and no price is recorded.
    offer->ShowSold();
    Frames(60);
    EXPECT_TRUE(offer->IsSold());
    EXPECT_EQ(offer->m_soldPriceText->Text(), "");
    EXPECT_EQ(UserData::GetCoins(), 12);
    EXPECT_TRUE(UIOffer::AcceptedPrices().empty());
}

TEST_F(OfferTest, StateDumpShowsTheSale) {
    UserData::SetCoins(250);
    UserData::SetSpecialLevelUnlocked(1);
    UserData::SetSpecialLevelFinished(2);
    UIOffer* offer = Offer();
    offer->ShowCost(41);
    // The sections have to be registered before Build, which collects them into the dump.
    Potwise::AddScreenStateSections();
    nlohmann::ordered_json dump = engine::StateDump::Build();
    EXPECT_EQ(dump["offer"]["cost"], 41);
    EXPECT_EQ(dump["offer"]["prices"].size(), 3u);
    EXPECT_EQ(dump["offer"]["prices"][0], offer->m_offerPrices[0]);
    // No level is stored here, so the sale runs at level 1 with its fixed order of deals.
    EXPECT_EQ(dump["offer"]["badges"], nlohmann::ordered_json({"bad", "good", "best"}));
    EXPECT_EQ(dump["offer"]["sold"], false);
    EXPECT_EQ(dump["coins"]["stored"], 250);
    EXPECT_EQ(dump["progress"]["lastLevel"], 1);
    // The list is indexed by level id, so the states stored for ids 1 and 2 appear in the second
    // and third places.
    EXPECT_EQ(dump["progress"]["specials"],
              nlohmann::ordered_json({"locked", "unlocked", "finished", "locked", "locked", "locked"}));
}

}  // namespace screentest
