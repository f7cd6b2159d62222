#pragma once

#include "engine/object/Component.h"
#include "engine/object/FieldList.h"
#include "engine/object/Object.h"
#include "engine/ui/Label.h"
#include "framework/motion/MovOnEnable.h"

class VideoButtonBehavior;

namespace Potwise {

class UIProgress;

// The in-level heads-up display: level caption, home panel before the first touch, the progress bar,
// the continue panel between stages, the win and lose panels, the vibration switch and the buttons
// that leave, replay or skip the level.
// Its buttons are found by name below it: "NextButton", "ReplayButton", "ContinueButton",
// "VibrateButton", "SelectLevelsButton" and "SkipLevelButton".
class UIHud : public engine::Component {
  public:
    engine::Ref<engine::GameObject> m_homeUI;
    engine::Ref<engine::GameObject> m_hudUI;
    engine::Ref<engine::GameObject> m_winUI;
    engine::Ref<engine::GameObject> m_loseUI;
    engine::Ref<engine::GameObject> m_continueUI;
    engine::Ref<UIProgress> m_progress;
    engine::Ref<engine::ui::Label> m_levelText;
    engine::Ref<engine::GameObject> m_vibrateOff;
    engine::Ref<Tesmoor::MovOnEnable> m_skipLevelButtonMovHelper;
    engine::Ref<VideoButtonBehavior> m_skipButtonBehavior;

    static constexpr const char* LEVEL_CAPTION = "<size=20>Level\n</size>{0}";
    static constexpr const char* SPECIAL_CAPTION = "<size=20>Special\n</size>{0}";

    static void Fields(engine::FieldList<UIHud>& f);

    void UpdateVibrateIcon();
    // The caption: the special level's id, or the stored level number (specialID -1).
    void SetUp(int specialID);
    void OnGameStart();
    void ShowHudUI();
    void ShowWinUI();
    void ShowLoseUI();
    void ShowContinueUI();
    bool IsContinueUIShowing() const;

    void OnNextButtonClicked();
    void OnReplayButtonClicked();
    void OnContinueButtonClicked();
    void OnVibrateButtonClicked();
    void OnSelectLevelsButtonClicked();

    void Awake() override;

  private:
    void BindButtons();
};

}  // namespace Potwise
