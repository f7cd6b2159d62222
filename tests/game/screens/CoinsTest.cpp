/*
 * Checks the coin displays: price and diamond texts, a counter that climbs to the stored total, a
 * coin that flies to its counter, and a stamp that swoops in on a panel. UserData holds the stored
 * total and the counter follows it frame by frame, so the tests change the total, step frames and
 * compare what is shown. The flying coin is driven by hand through OnUpdate, with a frame stepped
 * between calls to move time on. The counter and the stamp get their references under an inactive
 * object that is activated afterwards.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/screens/UICoinsText.h"
#include "tests/game/screens/ScreenFixture.h"

namespace screentest {

class CoinsTest : public ScreenTest {
  protected:
    // The holder stays inactive until m_text is set, so the counter already has its label when it
    // first becomes active.
    UICoinsText* Counter() {
        GameObject* holder =
            ui::UIFactory::CreateElement(Root(), "Coins", {1, 1}, {-120, -60}, {220, 70})->GetGameObject();
        holder->SetActive(false);
        auto* counter = holder->AddComponent<UICoinsText>();
        counter->m_text = Label(holder, "Text");
        holder->SetActive(true);
        return counter;
    }
};

TEST_F(CoinsTest, PriceAndDiamondTexts) {
    EXPECT_EQ(UICoinsText::GetPriceText(1250), "1250<sprite=0>");
    EXPECT_EQ(UICoinsText::GetPriceText(41, "+"), "+41<sprite=0>");
    EXPECT_EQ(UICoinsText::GetDiamondText(1250, false), "<sprite=0> 1,250");
    EXPECT_EQ(UICoinsText::GetDiamondText(1250, true), "<sprite=0>1,250");
    // 999 and 1000 lie on the two sides of the first comma; 1234567 needs a second one.
    for (auto [value, text] : std::vector<std::pair<int, const char*>>{
             {0, "0"}, {999, "999"}, {1000, "1,000"}, {123456, "123,456"}, {1234567, "1,234,567"}})
        EXPECT_EQ(UICoinsText::GroupThousands(value), text);
}

TEST_F(CoinsTest, CounterCountsUpInStepsAndJumpsDownAtOnce) {
    UserData::SetCoins(200);
    UICoinsText* counter = Counter();
    EXPECT_EQ(counter->m_text->Text(), "<sprite=0> 200");
    Frames(2);
    struct Case {
        int earned;
        int tens;  // steps of 10 while more than 15 apart, then steps of 1
        int ones;
    };
    // The first case closes a gap of 100 with 9 tens, which leaves 10 for single steps. 16 is just
    // over the limit, so it takes one ten and 6 ones, while 15 goes by ones alone.
    for (const Case& c : {Case{100, 9, 10}, Case{112, 10, 12}, Case{16, 1, 6}, Case{15, 0, 15}}) {
        const int from = UserData::GetCoins();
        UserData::AddCoins(c.earned);
        Frames(1);  // the change is seen; the text replays its show animation
        std::vector<int> shown, expected;
        // The three extra frames show that the counter rests on the new total and does not
        // overshoot it.
        for (int i = 0; i < c.tens + c.ones + 3; ++i) {
            Frames(1);
            shown.push_back(counter->m_currCoins);
        }
        int v = from;
        for (int i = 0; i < c.tens; ++i)
            expected.push_back(v += 10);
        for (int i = 0; i < c.ones; ++i)
            expected.push_back(v += 1);
        while (expected.size() < shown.size())
            expected.push_back(from + c.earned);
        EXPECT_EQ(shown, expected) << "earning " << c.earned;
    }
    // The four cases add up: 200 + 100 + 112 + 16 + 15 = 443.
    EXPECT_EQ(counter->m_text->Text(), "<sprite=0> 443");

    UserData::RemoveCoins(120);
    Frames(1);
    EXPECT_EQ(counter->m_currCoins, 323) << "spending shows at once";
    EXPECT_EQ(counter->m_text->Text(), "<sprite=0> 323");
}

TEST_F(CoinsTest, CounterShownMidFlightStartsFromTheStoredTotal) {
    UserData::SetCoins(40);
    UICoinsText* counter = Counter();
    Frames(2);
    UserData::AddCoins(60);
    Frames(3);
    // Hidden three frames after earning 60, the count is still unfinished. Once shown again it
    // must hold 40 + 60 + 5 = 105 without a frame being stepped.
    counter->GetGameObject()->SetActive(false);
    UserData::AddCoins(5);
    counter->GetGameObject()->SetActive(true);
    EXPECT_EQ(counter->m_currCoins, 105);
    EXPECT_EQ(counter->m_text->Text(), "<sprite=0> 105");
}

TEST_F(CoinsTest, FlyingCoinWaitsBurstsAndHomesIn) {
    GameObject* counter =
        ui::UIFactory::CreateElement(Root(), "Counter", {1, 1}, {-100, -60}, {10, 10})->GetGameObject();
    GameObject* object =
        ui::UIFactory::CreateImage(counter, "Coin", {0.5f, 0.5f}, {0, 0}, {60, 60})->GetGameObject();
    auto* coin = object->AddComponent<UIFlyCoin>();
    const Vec3 start(-300.0f, -800.0f, 0.0f);
    coin->GetTransform()->SetLocalPosition(start);
    coin->Collect(0.2f);
    // 1 plus half of 0.2 gives 1.1. The part above 1 is the wait, and the part from 1 down to 0 is
    // the burst.
    EXPECT_FLOAT_EQ(coin->m_moveTimer, 1.1f);
    const Vec3 dir = coin->m_randomDir;
    // The offset is random, so only its size can be checked; abs lets either sign pass.
    EXPECT_GE(std::abs(dir.x), 20.0f);
    EXPECT_LE(std::abs(dir.x), 200.0f);
    EXPECT_GE(std::abs(dir.y), 20.0f);
    EXPECT_LE(std::abs(dir.y), 200.0f);
    EXPECT_GE(coin->m_speedFactor, 0.8f);
    EXPECT_LE(coin->m_speedFactor, 1.2f);

    // Half the delay at rest: the timer runs from 1.1 to 1.0 at two units a second (3 frames).
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(coin->OnUpdate());
        Frames(1);
    }
    EXPECT_NEAR(glm::length(coin->GetTransform()->LocalPosition() - start), 0.0f, 1e-3f);
    // Then the burst carries it out along its random offset over 0.5 s.
    for (int i = 0; i < 30; ++i) {
        EXPECT_FALSE(coin->OnUpdate());
        Frames(1);
    }
    EXPECT_NEAR(glm::length(coin->GetTransform()->LocalPosition() - (start + dir)), 0.0f, 2.0f);
    // Then it homes into the counter, shrinking as it closes in, and arrives 15 units from it.
    int frames = 0;
    // OnUpdate returns true on arrival. The cap of 300 frames ends the loop for a coin that never
    // gets there, and the check against 120 then fails.
    while (!coin->OnUpdate() && frames < 300) {
        Frames(1);
        ++frames;
    }
    EXPECT_LT(frames, 120);
    // The coin is a child of the counter, so the length of its local position is its distance from
    // the counter.
    EXPECT_LE(glm::length(coin->GetTransform()->LocalPosition()), UIFlyCoin::ARRIVE_DISTANCE);
    EXPECT_FLOAT_EQ(coin->GetTransform()->LocalScale().x, 0.35f);
}

TEST_F(CoinsTest, SoldStampSwoopsInAndIsOpaqueByThreeQuarters) {
    GameObject* panel =
        ui::UIFactory::CreateElement(Root(), "Sold", {0.5f, 0.5f}, {0, 0}, {400, 200})->GetGameObject();
    panel->SetActive(false);
    GameObject* stampObject =
        ui::UIFactory::CreateImage(panel, "Stamp", {0.5f, 0.5f}, {0, 0}, {300, 130})->GetGameObject();
    auto* group = stampObject->AddComponent<ui::CanvasGroup>();
    auto* stamp = stampObject->AddComponent<SoldTextAnim>();
    stamp->m_canvasGroup = group;
    panel->SetActive(true);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    float lastZ = stampObject->GetTransform()->LocalPosition().z;
    EXPECT_NEAR(lastZ, -1500.0f, 1e-3f) << "it starts far away";
    bool landed = false;
    for (int i = 0; i < 120 && !landed; ++i) {
        Frames(1);
        const Vec3 p = stampObject->GetTransform()->LocalPosition();
        // The comparison is exact: the landing has to set the position to zero and the alpha to 1,
        // not merely come close.
        landed = p == Vec3(0.0f) && group->Alpha() == 1.0f;
        if (!landed) {
            EXPECT_GT(p.z, lastZ) << "it keeps closing in";
            // At z = -750 half the swoop is covered, so a is 0.5 and the alpha is 0.5 / 0.75,
            // about 0.667.
            const float a = 1.0f + p.z / 1500.0f;  // share of the swoop covered
            if (a >= 0.75f)
                EXPECT_FLOAT_EQ(group->Alpha(), 1.0f) << "fully opaque by three quarters";
            else
                EXPECT_NEAR(group->Alpha(), a / 0.75f, 1e-4f);
            lastZ = p.z;
        }
    }
    EXPECT_TRUE(landed);
}

}  // namespace screentest
