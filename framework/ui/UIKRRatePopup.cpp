/*
 * Asks the player first whether they like the game and later for a rating, and offers a separate
 * rate menu. Each request to open the popup goes through Enable, where ChooseStep decides whether
 * to show the like bar, the rate bar or nothing. The steps already done are kept in the key-value
 * store and so outlast a run, while the count of openings starts again with each run. The popup
 * stops game time while it is open, so closing has to go through Enable(false), which starts it
 * again.
 */
#include "framework/ui/UIKRRatePopup.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Sprite.h"
#include "framework/ads/KRAdsHandler.h"
#include "framework/motion/KRHelper.h"
#include "framework/services/KRGameLoader.h"
#include "framework/services/KRRemoteCfgs.h"
#include "framework/services/KRSoundManager.h"

namespace KR {
namespace {

engine::Ref<UIKRRatePopup>& PopupInstance() {
    static engine::Ref<UIKRRatePopup> instance;
    static bool hooked = false;
    // The static flag keeps the reset listener from being added again on each call.
    if (!hooked) {
        hooked = true;
        // Openings are counted per run.
        engine::Engine::AddResetListener([] { UIKRRatePopup::RateCount = 0; });
    }
    return instance;
}

engine::Ref<UIKRRateMenu>& MenuInstance() {
    static engine::Ref<UIKRRateMenu> instance;
    return instance;
}

bool StoredDone(const char* key) {
    return engine::KeyValueStore::GetInt(key, 0) == 1;
}

engine::GameObject* FindObject(const engine::GameObject* under, const char* name) {
    auto* t = KRHelper::FindChildRecursive<engine::Transform>(under, name);
    return t ? t->GetGameObject() : nullptr;
}

}  // namespace

void UIKRRatePopup::Fields(engine::FieldList<UIKRRatePopup>& f) {
    PageFields(f);
    f.Add("m_gamIcon", &UIKRRatePopup::m_gamIcon)
        .Add("m_gamIconRate", &UIKRRatePopup::m_gamIconRate)
        .Add("m_rateText", &UIKRRatePopup::m_rateText)
        .Add("m_likeShown", &UIKRRatePopup::m_likeShown)
        .Add("m_rateShown", &UIKRRatePopup::m_rateShown)
        .Add("m_doYouLikeBar", &UIKRRatePopup::m_doYouLikeBar)
        .Add("m_rateBar", &UIKRRatePopup::m_rateBar);
}

UIKRRatePopup* UIKRRatePopup::_i() {
    return PopupInstance().Get();
}

bool UIKRRatePopup::ShowRatePopup() {
    UIKRRatePopup* popup = _i();
    if (!popup)
        return false;
    // Enable may decline to open the popup, so the answer is read back from IsEnabled rather than
    // assumed.
    popup->Enable(true);
    return popup->IsEnabled();
}

void UIKRRatePopup::Awake() {
    // 1.
    PopupInstance() = this;
    UIPage::Awake();
    // The stored results replace whatever the layout put in these two flags.
    m_likeShown = StoredDone(KR_GAME_LIKE);
    m_rateShown = StoredDone(KR_GAME_RATED);
    ShowBars(false, false);
}

// Parts the layout leaves unset are found by their names.
void UIKRRatePopup::SetUp(bool editor) {
    UIPage::SetUp(editor);
    const engine::GameObject* self = GetGameObject();
    // Parts already set are kept, unless editor is true, which makes every search run again.
    if (!m_doYouLikeBar || editor)
        m_doYouLikeBar = FindObject(self, "DoYouLikeBar");
    if (!m_rateBar || editor)
        m_rateBar = FindObject(self, "RateBar");
    if (!m_rateText || editor)
        m_rateText = KRHelper::FindChildRecursive<engine::ui::Label>(self, "RateText");
    if (!m_gamIcon || editor)
        m_gamIcon = KRHelper::FindChildRecursive<engine::ui::Image>(self, "GameIcon");
    if (!m_gamIconRate || editor)
        m_gamIconRate = KRHelper::FindChildRecursive<engine::ui::Image>(self, "GameIconRate");
}

void UIKRRatePopup::Start() {
    if (m_rateText)
        m_rateText->SetText(std::string("Do you like ") + kGameTitle + " ?");
    // Without a game loader (a showcase) the icons keep the picture the layout gives them.
    auto icon = engine::ui::Sprite::FromTexture(KRGameLoader::GameIcon());
    if (!icon)
        return;
    if (m_gamIcon)
        m_gamIcon->SetSprite(icon);
    if (m_gamIconRate)
        m_gamIconRate->SetSprite(icon);
}

void UIKRRatePopup::OnDestroy() {
    // A newer popup may have registered itself in the meantime, and destroying this one must not
    // remove it.
    if (_i() == this)
        PopupInstance() = nullptr;
}

void UIKRRatePopup::ShowBars(bool like, bool rate) {
    if (m_doYouLikeBar)
        m_doYouLikeBar->SetActive(like);
    if (m_rateBar)
        m_rateBar->SetActive(rate);
}

bool UIKRRatePopup::ChooseStep() {
    // 2.1
    if (m_rateShown)
        return false;
    // 2.2
    ++RateCount;
    // 2.3 the rate step
    if (m_likeShown) {
        // With limits of 2 and 5 and nothing stored, request 1 is refused and request 2 shows the
        // like bar and resets the count. Requests 3 to 6 count 1 to 4 and are refused, and request
        // 7 reaches 5 and shows the rate bar. After that the first test refuses without counting.
        if (RateCount < KRRemoteCfgs::GetPleaseRatePopUp())
            return false;
        // The step is recorded when it is shown, not when it is answered, so it does not come back
        // even if the player ignores it.
        m_rateShown = true;
        engine::KeyValueStore::SetInt(KR_GAME_RATED, 1);
        ShowBars(false, true);
        return true;
    }
    // 2.4 the like step
    if (StoredDone(KR_GAME_LIKE)) {
        m_likeShown = true;
        return false;
    }
    if (RateCount < KRRemoteCfgs::GetRatingPopUp())
        return false;
    engine::KeyValueStore::SetInt(KR_GAME_LIKE, 1);
    m_likeShown = true;
    // The wait for the rate step is counted from the like question, so the count starts again
    // here.
    RateCount = 0;
    ShowBars(true, false);
    return true;
}

void UIKRRatePopup::Enable(bool bEnable) {
    if (!bEnable) {
        // 3.
        UIPage::Enable(false);
        // Closing sets the scale to 1, whatever it was before the popup opened.
        engine::Time::SetTimeScale(1.0f);
        return;
    }
    // 2.5
    if (!ChooseStep())
        return;
    // Time stops only once a step has been chosen, so a refused request leaves the game running.
    UIPage::Enable(true);
    engine::Time::SetTimeScale(0.0f);
}

void UIKRRatePopup::SetRated() {
    // Setting both the flags and the store ends the prompts for this run and for later ones.
    m_likeShown = m_rateShown = true;
    engine::KeyValueStore::SetInt(KR_GAME_LIKE, 1);
    engine::KeyValueStore::SetInt(KR_GAME_RATED, 1);
}

void UIKRRatePopup::OnButtonClicked(engine::ui::Button* button) {
    // 4.
    UIPage::OnButtonClicked(button);
    if (IsName(button, "RateButton")) {
        // Closing comes first, so the time scale is back at 1 before RateUs is called.
        Enable(false);
        Show(false);
        KRHelper::RateUs(true);
        SetRated();
    } else if (IsName(button, "YesButton")) {
        // Yes only closes the popup and does not call SetRated, so the rate step can still follow
        // once its count is reached.
        Enable(false);
        Show(false);
    } else if (IsName(button, "ExitButton")) {
        Enable(false);
        Show(false);
        SetRated();
    }
}

// 6. After all per-frame work, on the real clock: the game is paused while the prompt shows.
void UIKRRatePopup::LateUpdate() {
    PageStep(engine::Time::UnscaledDeltaTime(), m_fSmoothDampTime);
}

UIKRRateMenu* UIKRRateMenu::instance() {
    return MenuInstance().Get();
}

void UIKRRateMenu::Awake() {
    MenuInstance() = this;
    UIPage::Awake();
}

void UIKRRateMenu::Update() {
    // 5.
    UIPage::Update();
    // The IsEnabled test keeps Escape from clicking and closing while the menu is not open.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && IsEnabled()) {
        KRSoundManager::Click();
        Enable(false);
    }
}

void UIKRRateMenu::OnButtonClicked(engine::ui::Button* button) {
    // The base handler is not called here, so each branch plays the click itself.
    if (IsName(button, "MainMenuButton") || IsName(button, "BackButton") || IsName(button, "DarkPanel")) {
        KRSoundManager::Click();
        Enable(false);
    } else if (IsName(button, "RateButton")) {
        KRSoundManager::Click();
        KRHelper::RateUs(true);
        Enable(false);
        // The menu also works where no ads handler exists, and there is then no flag to set.
        if (KRAdsHandler::Exists())
            KRAdsHandler::Instance()->IgnoreInterstitial = true;
    }
}

}  // namespace KR
