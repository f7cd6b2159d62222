/*
 * Checks which HUD parts are visible as a level starts, pauses for a continue, and is won or lost,
 * and also the level caption and the vibration switch. Hud() builds a small HUD by hand and wires
 * its fields, then the tests call the HUD's methods or press its buttons and read the active
 * flags. Parts that slide need frames stepped before they have finished moving, while the panel
 * switches are checked straight after the call.
 */
#include <gtest/gtest.h>

#include "framework/motion/MovOnEnable.h"
#include "game/screens/UIHud.h"
#include "platform/haptics/Haptics.h"
#include "tests/game/screens/ScreenFixture.h"

using Potwise::UIHud;

namespace screentest {

class HudTest : public ScreenTest {
  protected:
    GameObject* Panel(GameObject* parent, const std::string& name) {
        return ui::UIFactory::CreateElement(parent, name, {0.5f, 0.5f}, {0, 0}, {300, 300})->GetGameObject();
    }
    // The HUD with its panels, progress bar, caption, vibration button and skip button.
    UIHud* Hud() {
        GameObject* hud = Panel(Root(), "Hud");
        // The HUD stays inactive while its children are built and its fields assigned, so that it
        // first becomes active with the references in place.
        hud->SetActive(false);
        GameObject* home = Panel(hud, "Home");
        GameObject* inLevel = Panel(hud, "InLevel");
        GameObject* win = Panel(hud, "Win");
        GameObject* lose = Panel(hud, "Lose");
        GameObject* cont = Panel(hud, "Continue");
        Button(cont, "ContinueButton");
        Button(lose, "ReplayButton");
        ui::Button* vibrate = Button(inLevel, "VibrateButton");
        GameObject* off = Panel(vibrate->GetGameObject(), "VibrateOff");
        ui::Button* skip = Button(inLevel, "SkipLevelButton");
        auto* skipMover = skip->GetGameObject()->AddComponent<Tesmoor::MovOnEnable>();
        skipMover->m_offsetOut = Vec3(300, 0, 0);
        skipMover->m_speedFactor = 0.1f;
        auto* skipWiggle = skip->GetGameObject()->AddComponent<VideoButtonBehavior>();
        // The wiggle is a behaviour that runs while enabled, so it is switched off here to keep
        // the skip button still.
        skipWiggle->SetEnabled(false);
        Potwise::UIProgress* bar = Progress();
        bar->GetTransform()->SetParent(inLevel->GetTransform(), false);
        auto* barMover = bar->GetGameObject()->AddComponent<Tesmoor::MovOnEnable>();
        barMover->m_offsetOut = Vec3(0, 200, 0);
        barMover->m_speedFactor = 0.1f;
        // The same mover sits on the bar's object and in its m_movHelper, which gives the bar a
        // way to slide itself.
        bar->m_movHelper = barMover;
        auto* hudUi = hud->AddComponent<UIHud>();
        hudUi->m_homeUI = home;
        hudUi->m_hudUI = inLevel;
        hudUi->m_winUI = win;
        hudUi->m_loseUI = lose;
        hudUi->m_continueUI = cont;
        hudUi->m_progress = bar;
        hudUi->m_levelText = Label(inLevel, "Caption");
        hudUi->m_vibrateOff = off;
        hudUi->m_skipLevelButtonMovHelper = skipMover;
        hudUi->m_skipButtonBehavior = skipWiggle;
        hud->SetActive(true);
        return hudUi;
    }
    // The path names children from the HUD downwards, separated by slashes, and must end at an
    // object with a Button.
    static void Press(UIHud* hud, const std::string& path) {
        hud->GetTransform()->Find(path)->GetGameObject()->GetComponent<ui::Button>()->Press();
    }
};

TEST_F(HudTest, CaptionNamesTheLevelOrTheSpecialLevel) {
    UIHud* hud = Hud();
    // The stored level has to be set before SetUp, which builds the caption. With -1 there is no
    // special level, so the stored 12 is shown; with 3 the given id wins over it.
    UserData::SetLastLevel(12);
    hud->SetUp(-1);
    EXPECT_EQ(hud->m_levelText->Text(), "<size=20>Level\n</size>12");
    hud->SetUp(3);
    EXPECT_EQ(hud->m_levelText->Text(), "<size=20>Special\n</size>3");
}

TEST_F(HudTest, PanelsFollowTheLevel) {
    UIHud* hud = Hud();
    EXPECT_FALSE(hud->m_continueUI->ActiveSelf()) << "hidden when the HUD is created";
    EXPECT_FALSE(hud->m_skipLevelButtonMovHelper->GetGameObject()->ActiveSelf());
    hud->ShowHudUI();
    EXPECT_TRUE(hud->m_homeUI->ActiveSelf());
    EXPECT_TRUE(hud->m_hudUI->ActiveSelf());
    EXPECT_FALSE(hud->m_winUI->ActiveSelf());
    EXPECT_FALSE(hud->m_loseUI->ActiveSelf());

    hud->OnGameStart();
    EXPECT_FALSE(hud->m_homeUI->ActiveSelf());
    EXPECT_TRUE(hud->m_skipLevelButtonMovHelper->GetGameObject()->ActiveSelf())
        << "the skip button slides in";
    // A second of frames lets the slide in finish, so the slide out below starts from rest.
    Frames(60);

    hud->ShowContinueUI();
    EXPECT_TRUE(hud->IsContinueUIShowing());
    // The bar and the skip button are switched off only at the end of their slide out, so the
    // frames must pass before the flags are read.
    Frames(60);
    EXPECT_FALSE(hud->m_progress->GetGameObject()->ActiveSelf()) << "the bar slid out";
    EXPECT_FALSE(hud->m_skipLevelButtonMovHelper->GetGameObject()->ActiveSelf())
        << "the skip button slid out";

    // No level state machine: the continue button only closes the panel.
    Press(hud, "Continue/ContinueButton");
    EXPECT_FALSE(hud->IsContinueUIShowing());
    // Closing the panel must not bring the skip button back by itself.
    EXPECT_FALSE(hud->m_skipLevelButtonMovHelper->GetGameObject()->ActiveSelf());

    hud->ShowLoseUI();
    EXPECT_TRUE(hud->m_loseUI->ActiveSelf());
    // The bar and the skip button are children of this panel, so they disappear with it.
    EXPECT_FALSE(hud->m_hudUI->ActiveSelf());
    hud->ShowWinUI();
    EXPECT_TRUE(hud->m_winUI->ActiveSelf());
}

TEST_F(HudTest, VibrationButtonSwitchesAndShowsTheOffIcon) {
    UIHud* hud = Hud();
    // Vibration is on by default, so the first press switches it off and the second switches it on
    // again.
    EXPECT_FALSE(hud->m_vibrateOff->ActiveSelf());
    Press(hud, "InLevel/VibrateButton");
    EXPECT_FALSE(UserData::IsVibrateOn());
    EXPECT_TRUE(hud->m_vibrateOff->ActiveSelf());
    // Clearing the records after the first press makes the count below belong to the second press
    // alone.
    platform::Haptics::ClearRecords();
    Press(hud, "InLevel/VibrateButton");
    EXPECT_TRUE(UserData::IsVibrateOn());
    EXPECT_FALSE(hud->m_vibrateOff->ActiveSelf());
    EXPECT_EQ(platform::Haptics::Records().size(), 1u) << "switching on gives one pulse";
}

}  // namespace screentest
