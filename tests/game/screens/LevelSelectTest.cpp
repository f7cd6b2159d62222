/*
 * Checks the special level screen: how a button looks in each stored state, what pressing its
 * price button does to coins and level flow, and how the refusal wiggle restarts. Screen() builds
 * one UILevelButton per id, and UserData keeps the unlocked and finished state by that id. A press
 * either buys and starts the level, starts an unlocked level without charging, or refuses with a
 * wiggle and a failure pulse. Coins and level states are stored before the screen is built, except
 * where reopening is tested.
 */
#include <gtest/gtest.h>

#include "game/level/LevelManager.h"
#include "game/screens/UISelectSpecialLevel.h"
#include "platform/haptics/Haptics.h"
#include "tests/game/screens/ScreenFixture.h"

using platform::HapticPulse;
using platform::Haptics;

namespace screentest {

class LevelSelectTest : public ScreenTest {
  protected:
    // The selection screen with one button per id, each with a picture, lock and sold icons and a price
    // button.
    UISelectSpecialLevel* Screen(std::initializer_list<int> ids, int price) {
        // The screen is a root object with its own canvas, kept inactive until the buttons are
        // wired and handed to the select component.
        GameObject* screen = GameObject::Create("SelectSpecial");
        screen->SetActive(false);
        screen->AddComponent<ui::Canvas>();
        Button(screen, "BackButton");
        std::vector<engine::Ref<UILevelButton>> buttons;
        for (int id : ids) {
            ui::Button* node = Button(screen, "LevelNodeButton");
            GameObject* o = node->GetGameObject();
            auto* pic = ui::UIFactory::CreateImage(o, "Pic", {0.5f, 0.5f}, {0, 0}, {150, 150});
            GameObject* lock =
                ui::UIFactory::CreateElement(o, "Lock", {0.5f, 0.5f}, {0, 0}, {60, 60})->GetGameObject();
            GameObject* sold =
                ui::UIFactory::CreateElement(o, "Sold", {0.5f, 0.5f}, {0, 0}, {60, 60})->GetGameObject();
            ui::Button* unlock = Button(o, "PriceButton");
            auto* lb = o->AddComponent<UILevelButton>();
            lb->m_button = node;
            lb->m_id = id;
            lb->m_pic = pic;
            lb->m_priceText = Label(unlock->GetGameObject(), "Price");
            lb->m_lockIcon = lock;
            lb->m_soldIcon = sold;
            lb->m_price = price;
            lb->m_unlockButton = unlock->GetTransform();
            buttons.push_back(lb);
        }
        auto* select = screen->AddComponent<UISelectSpecialLevel>();
        select->m_levelButtons = buttons;
        screen->SetActive(true);
        return select;
    }
    // The index is the position in the id list given to Screen, not the level id: Screen({3}, 500)
    // has level 3 at index 0.
    static UILevelButton* At(UISelectSpecialLevel* s, int i) { return s->m_levelButtons[i].Get(); }
    // This presses the nested price button; the level's own button is lb->m_button.
    static void PressPrice(UILevelButton* lb) {
        lb->m_unlockButton->GetGameObject()->GetComponent<ui::Button>()->Press();
    }
};

TEST_F(LevelSelectTest, ButtonsShowTheStoredState) {
    // Level 0 is left untouched and so stays locked, which gives one button for each of the three
    // looks.
    UserData::SetSpecialLevelUnlocked(1);
    UserData::SetSpecialLevelFinished(2);
    UISelectSpecialLevel* s = Screen({0, 1, 2}, 500);
    Frames(1);
    struct Look {
        bool pic, lock, sold, interactable;
        float picAlpha, picRed;
    };
    // Rows follow the ids 0, 1 and 2. The locked row expects the picture's colour unchanged, since
    // the picture is hidden there.
    const Look looks[] = {
        {false, true, false, false, 1.0f, 1.0f},  // locked: the lock, no picture
        {true, false, false, true, 0.75f, 0.0f},  // unlocked: a dark silhouette
        {true, false, true, true, 1.0f, 1.0f},    // finished: the picture and the sold icon
    };
    for (int i = 0; i < 3; ++i) {
        UILevelButton* lb = At(s, i);
        const Look& l = looks[i];
        EXPECT_EQ(lb->m_pic->GetGameObject()->ActiveSelf(), l.pic) << i;
        EXPECT_EQ(lb->m_lockIcon->ActiveSelf(), l.lock) << i;
        EXPECT_EQ(lb->m_soldIcon->ActiveSelf(), l.sold) << i;
        EXPECT_EQ(lb->m_button->Interactable(), l.interactable) << i;
        EXPECT_FLOAT_EQ(lb->m_pic->Color().a, l.picAlpha) << i;
        EXPECT_FLOAT_EQ(lb->m_pic->Color().r, l.picRed) << i;
        // The price is written in all three states, even where the level is no longer for sale.
        EXPECT_EQ(lb->m_priceText->Text(), "500<sprite=0>");
    }
}

TEST_F(LevelSelectTest, BuyingTakesTheExactPrice) {
    struct Case {
        int coins;
        bool bought;
        int left;
    };
    for (const Case& c :
         {Case{500, true, 0}, Case{740, true, 240}, Case{499, false, 499}, Case{0, false, 0}}) {
        // Each case needs a fresh start: without clearing both the cache and the store, level 3
        // bought in the first case would still be unlocked in the next. The fixture's root pointer
        // is dropped along with the objects of the old engine state.
        engine::Engine::Reset(7);
        UserData::ResetCache();
        engine::KeyValueStore::DeleteAll();
        Haptics::ClearRecords();
        m_root = nullptr;
        // 500 is just enough and leaves 0, 740 leaves 240, and 499 is one coin short, so nothing
        // is taken.
        UserData::SetCoins(c.coins);
        UISelectSpecialLevel* s = Screen({3}, 500);
        Frames(1);
        PressPrice(At(s, 0));
        EXPECT_EQ(UserData::IsSpecialLevelUnlocked(3), c.bought) << c.coins;
        EXPECT_EQ(UserData::GetCoins(), c.left) << c.coins;
        EXPECT_EQ(Haptics::Count(HapticPulse::Success), c.bought ? 1 : 0) << c.coins;
        EXPECT_EQ(Haptics::Count(HapticPulse::Failure), c.bought ? 0 : 1) << c.coins;
        EXPECT_EQ(At(s, 0)->IsWiggling(), !c.bought) << c.coins;
        // A purchase starts the level at once; a refusal leaves the level flow alone.
        EXPECT_EQ(Potwise::LevelManager::_specialLevelID, c.bought ? 3 : -1) << c.coins;
        // The id is static and outlives the screen, so it is put back before the next case, where
        // a refusal expects -1.
        Potwise::LevelManager::_specialLevelID = -1;
    }
}

TEST_F(LevelSelectTest, AnUnlockedLevelIsNeverChargedAgain) {
    // 2000 coins could pay the price four times, so an unchanged total shows that no charge was
    // made, not that money was short.
    UserData::SetCoins(2000);
    UserData::SetSpecialLevelUnlocked(4);
    UISelectSpecialLevel* s = Screen({4}, 500);
    Frames(1);
    PressPrice(At(s, 0));
    EXPECT_EQ(UserData::GetCoins(), 2000);
    EXPECT_EQ(Haptics::Count(HapticPulse::Success), 0);
    EXPECT_EQ(Potwise::LevelManager::_specialLevelID, 4) << "it starts without charging";
    Potwise::LevelManager::_specialLevelID = -1;
}

TEST_F(LevelSelectTest, NotEnoughCoinsWiggleRestartsAndSettles) {
    UserData::SetCoins(10);
    UISelectSpecialLevel* s = Screen({0}, 500);
    UILevelButton* lb = At(s, 0);
    Frames(1);
    PressPrice(lb);
    Frames(30);
    // Half a second in, the button should be tilted; the angle is kept now and compared with zero
    // at the end.
    const float midAngle = lb->m_unlockButton->LocalEulerAngles().z;
    PressPrice(lb);  // again, quickly: the wiggle starts over
    // 30 + 50 = 80 frames after the first press a one-second wiggle would be over, so still
    // wiggling proves the restart. The 15 frames that follow make 65 since the second press, which
    // is past its end.
    Frames(50);
    EXPECT_TRUE(lb->IsWiggling()) << "the restarted wiggle runs a full second";
    Frames(15);
    EXPECT_FALSE(lb->IsWiggling());
    EXPECT_EQ(lb->m_unlockButton->LocalEulerAngles(), Vec3(0.0f));
    EXPECT_NE(midAngle, 0.0f);
    // Each refused press gives its own failure pulse, even while the button is still wiggling.
    EXPECT_EQ(Haptics::Count(HapticPulse::Failure), 2);
    EXPECT_FALSE(UserData::IsSpecialLevelUnlocked(0));
}

TEST_F(LevelSelectTest, BackButtonClosesAndReopeningRefreshes) {
    UISelectSpecialLevel* s = Screen({0}, 500);
    Frames(1);
    s->GetTransform()->Find("BackButton")->GetGameObject()->GetComponent<ui::Button>()->Press();
    EXPECT_FALSE(s->GetGameObject()->ActiveSelf());
    // The state changes while the screen is closed. No frame is stepped after reopening, so the
    // icon must be refreshed by the activation itself.
    UserData::SetSpecialLevelFinished(0);
    s->GetGameObject()->SetActive(true);
    EXPECT_TRUE(At(s, 0)->m_soldIcon->ActiveSelf());
}

TEST_F(LevelSelectTest, VideoButtonWiggleRestartsWithAnotherPulse) {
    GameObject* o = Button(Root(), "SkipLevelButton")->GetGameObject();
    auto* wiggle = o->AddComponent<VideoButtonBehavior>();
    // The behaviour starts disabled; StartBehaviour enables it, and it disables itself when the
    // wiggle ends.
    wiggle->SetEnabled(false);
    wiggle->StartBehaviour();
    Frames(20);
    EXPECT_NE(o->GetTransform()->LocalEulerAngles().z, 0.0f);
    wiggle->StartBehaviour();
    EXPECT_FLOAT_EQ(wiggle->m_timer, 0.0f);
    EXPECT_EQ(Haptics::Count(HapticPulse::Failure), 2);
    // 55 frames after the restart are 75 after the first start, so it is still running only
    // because the timer went back to 0. Ten more frames pass the full second.
    Frames(55);
    EXPECT_TRUE(wiggle->Enabled());
    Frames(10);
    EXPECT_FALSE(wiggle->Enabled());
    EXPECT_EQ(o->GetTransform()->LocalEulerAngles(), Vec3(0.0f));
}

}  // namespace screentest
