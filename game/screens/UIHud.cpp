/*
 * Switches the level's panels and routes its buttons. Awake binds the buttons and hides what
 * belongs to later stages; after that the Show methods flip the panels' active flags, and clicks
 * go on to LevelManager, to the stored settings or to another screen. The flags themselves are the
 * state: IsContinueUIShowing reads one back instead of keeping a separate variable.
 */
#include "game/screens/UIHud.h"

#include <fmt/format.h>

#include "engine/object/GameObject.h"
#include "framework/motion/MovOnEnable.h"
#include "game/level/LevelManager.h"
#include "game/level/UserData.h"
#include "game/screens/ScreenButtons.h"
#include "game/screens/UIProgress.h"
#include "game/screens/UISelectSpecialLevel.h"
#include "game/screens/VideoButtonBehavior.h"

namespace Potwise {
namespace {

// An unset reference is left alone, so callers need no check of their own.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object)
        object->SetActive(shown);
}

}  // namespace

void UIHud::Fields(engine::FieldList<UIHud>& f) {
    f.Add("m_homeUI", &UIHud::m_homeUI)
        .Add("m_hudUI", &UIHud::m_hudUI)
        .Add("m_winUI", &UIHud::m_winUI)
        .Add("m_loseUI", &UIHud::m_loseUI)
        .Add("m_continueUI", &UIHud::m_continueUI)
        .Add("m_progress", &UIHud::m_progress)
        .Add("m_levelText", &UIHud::m_levelText)
        .Add("m_vibrateOff", &UIHud::m_vibrateOff)
        .Add("m_skipLevelButtonMovHelper", &UIHud::m_skipLevelButtonMovHelper)
        .Add("m_skipButtonBehavior", &UIHud::m_skipButtonBehavior);
}

void UIHud::Awake() {
    BindButtons();
    SetShown(m_continueUI, false);
    // Switched off here; OnGameStart and the continue click later call Activate on it.
    if (m_skipLevelButtonMovHelper)
        m_skipLevelButtonMovHelper->GetGameObject()->SetActive(false);
    UpdateVibrateIcon();
}

// Each of the HUD's buttons calls its own handler; they are found by name below the HUD.
void UIHud::BindButtons() {
    BindButtonsByName(GetGameObject(),
                      {
                          "NextButton",
                          "ReplayButton",
                          "ContinueButton",
                          "VibrateButton",
                          "SelectLevelsButton",
                          "SkipLevelButton",
                      },
                      [this](const std::string& name) {
                          // These strings must match the list above exactly: a name added only
                          // there would reach no handler. A skip click is dropped while there is
                          // no LevelManager.
                          if (name == "NextButton")
                              OnNextButtonClicked();
                          else if (name == "ReplayButton")
                              OnReplayButtonClicked();
                          else if (name == "ContinueButton")
                              OnContinueButtonClicked();
                          else if (name == "VibrateButton")
                              OnVibrateButtonClicked();
                          else if (name == "SelectLevelsButton")
                              OnSelectLevelsButtonClicked();
                          else if (name == "SkipLevelButton" && LevelManager::I)
                              LevelManager::I->SkipLevelClicked();
                      });
}

void UIHud::UpdateVibrateIcon() {
    SetShown(m_vibrateOff, !UserData::IsVibrateOn());
}

void UIHud::SetUp(int specialID) {
    if (!m_levelText)
        return;
    // Only -1 means an ordinary level; other values, 0 included, are shown as a special level's
    // id, so 7 gives Special over 7.
    if (specialID != -1)
        m_levelText->SetText(fmt::format("<size=20>Special\n</size>{0}", specialID));
    else
        m_levelText->SetText(fmt::format("<size=20>Level\n</size>{0}", UserData::GetLastLevel()));
}

void UIHud::OnGameStart() {
    SetShown(m_homeUI, false);
    SetShown(m_continueUI, false);
    if (m_skipLevelButtonMovHelper)
        m_skipLevelButtonMovHelper->Activate();
}

// Puts the panels back to the state before the first touch: it undoes ShowWinUI and ShowLoseUI,
// which both hide m_hudUI, and shows the home panel that OnGameStart hides.
void UIHud::ShowHudUI() {
    SetShown(m_winUI, false);
    SetShown(m_loseUI, false);
    SetShown(m_hudUI, true);
    SetShown(m_homeUI, true);
    SetShown(m_continueUI, false);
}

void UIHud::ShowWinUI() {
    SetShown(m_winUI, true);
    SetShown(m_hudUI, false);
}

void UIHud::ShowLoseUI() {
    SetShown(m_loseUI, true);
    SetShown(m_hudUI, false);
}

void UIHud::ShowContinueUI() {
    // The bar and the skip button are both sent out while the panel is up; the continue click
    // calls Activate on the skip button but doesn't touch the bar.
    if (m_progress && m_progress->m_movHelper)
        m_progress->m_movHelper->SetOut();
    SetShown(m_continueUI, true);
    if (m_skipLevelButtonMovHelper)
        m_skipLevelButtonMovHelper->SetOut();
}

bool UIHud::IsContinueUIShowing() const {
    return m_continueUI && m_continueUI->ActiveSelf();
}

void UIHud::OnNextButtonClicked() {
    LevelManager::ReloadScene();
}

void UIHud::OnReplayButtonClicked() {
    LevelManager::ReloadScene();
}

void UIHud::OnContinueButtonClicked() {
    // NextState comes before the skip button's check in this chain, so the level advances even
    // when no skip button is set. A false result leaves the button out, and the panel closes
    // either way.
    if (LevelManager::I && LevelManager::I->NextState() && m_skipLevelButtonMovHelper)
        m_skipLevelButtonMovHelper->Activate();
    SetShown(m_continueUI, false);
}

void UIHud::OnVibrateButtonClicked() {
    // The setting must change first, as the icon is drawn from the stored value.
    UserData::SwitchVibrate();
    UpdateVibrateIcon();
}

void UIHud::OnSelectLevelsButtonClicked() {
    if (LevelManager::I && LevelManager::I->m_selectSpecialUI)
        LevelManager::I->m_selectSpecialUI->GetGameObject()->SetActive(true);
}

}  // namespace Potwise
