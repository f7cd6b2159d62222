#pragma once

#include "engine/object/FieldList.h"
#include "engine/object/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/ui/UIPage.h"

namespace KR {

// The two-step rating prompt: after enough openings in a run it asks whether the player likes the
// game, and after more openings it asks for a rating. Each step is stored when it is shown, so it
// comes at most once per installation. The game pauses while the prompt is up; the prompt itself
// fades on the real clock, so it shows while the game stands still.
class UIKRRatePopup : public UIPage {
  public:
    static constexpr const char* KR_GAME_RATED = "KR_GAME_RATED";
    static constexpr const char* KR_GAME_LIKE = "KR_GAME_DO_YOU_LIKE";
    static constexpr const char* kGameTitle = "Potwise 3D";

    // Openings asked for in this run since the last step was shown.
    inline static int RateCount = 0;

    engine::Ref<engine::ui::Image> m_gamIcon;
    engine::Ref<engine::ui::Image> m_gamIconRate;
    engine::Ref<engine::ui::Label> m_rateText;
    bool m_likeShown = false;
    bool m_rateShown = false;
    engine::Ref<engine::GameObject> m_doYouLikeBar;
    engine::Ref<engine::GameObject> m_rateBar;

    static UIKRRatePopup* _i();
    // False without a prompt; otherwise whether opening it showed a step.
    static bool ShowRatePopup();

    void Enable(bool bEnable) override;
    void SetRated();
    void OnButtonClicked(engine::ui::Button* button) override;

    void Awake() override;
    void SetUp(bool editor) override;
    void Start() override;
    void Update() override {}
    void LateUpdate() override;
    void OnDestroy() override;

    static void Fields(engine::FieldList<UIKRRatePopup>& f);

  private:
    // Which step this opening shows, if any (2.1 to 2.4).
    bool ChooseStep();
    void ShowBars(bool like, bool rate);
};

// A one-step rating page: closes on its back, main-menu or backdrop buttons and the back key, and
// opens the store page on its rate button.
class UIKRRateMenu : public UIPage {
  public:
    static UIKRRateMenu* instance();

    void OnButtonClicked(engine::ui::Button* button) override;
    void Awake() override;
    void Update() override;

    static void Fields(engine::FieldList<UIKRRateMenu>& f) { PageFields(f); }
};

// Nothing: kept for layouts that name it.
class ShowRatePopup : public engine::Component {
  public:
    static void Fields(engine::FieldList<ShowRatePopup>&) {}
};

}  // namespace KR
