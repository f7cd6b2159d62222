/*
 * Draws a special level's state and sells the level for coins. The state isn't kept here: SetID
 * and the click handler ask UserData by m_id, so SetID has to run again after a change for the
 * look to follow. A refused purchase starts a timed wiggle of the price button; a successful one,
 * or a click on a level already owned, ends in loading the level.
 */
#include "game/screens/UILevelButton.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "framework/motion/Math.h"
#include "framework/services/KRAudioManager.h"
#include "game/level/HapticFeedback.h"
#include "game/level/LevelManager.h"
#include "game/level/LoadLevel.h"
#include "game/level/UserData.h"
#include "game/screens/UICoinsText.h"
#include "game/screens/UISelectSpecialLevel.h"

void UILevelButton::Fields(engine::FieldList<UILevelButton>& f) {
    f.Add("m_button", &UILevelButton::m_button)
        .Add("m_id", &UILevelButton::m_id)
        .Add("m_pic", &UILevelButton::m_pic)
        .Add("m_priceText", &UILevelButton::m_priceText)
        .Add("m_lockIcon", &UILevelButton::m_lockIcon)
        .Add("m_soldIcon", &UILevelButton::m_soldIcon)
        .Add("m_price", &UILevelButton::m_price)
        .Add("m_unlockButton", &UILevelButton::m_unlockButton);
}

void UILevelButton::Awake() {
    if (m_unlockButton) {
        if (auto* price = m_unlockButton->GetGameObject()->GetComponent<engine::ui::Button>())
            price->OnClick().AddListener([this] { OnUnlockButtonClicked(); });
    }
}

void UILevelButton::Start() {
    if (m_priceText)
        m_priceText->SetText(UICoinsText::GetPriceText(m_price));
}

void UILevelButton::SetID(int) {
    // Back to a neutral look first, since the button may still carry the dark tint or an icon from
    // an earlier state.
    if (m_pic)
        m_pic->SetColor(engine::Vec4(1.0f));
    if (m_soldIcon)
        m_soldIcon->SetActive(false);
    if (m_lockIcon)
        m_lockIcon->SetActive(false);
    // Finished is tested before unlocked, because a finished level that is also unlocked would
    // otherwise show the silhouette.
    if (IsFinished()) {
        if (m_pic)
            m_pic->GetGameObject()->SetActive(true);
        if (m_soldIcon)
            m_soldIcon->SetActive(true);
    } else if (IsUnlocked()) {
        // Bought but not yet won: a dark silhouette of the pot.
        if (m_pic) {
            m_pic->GetGameObject()->SetActive(true);
            m_pic->SetColor(engine::Vec4(0.0f, 0.0f, 0.0f, 0.75f));
        }
    } else {
        if (m_pic)
            m_pic->GetGameObject()->SetActive(false);
        if (m_lockIcon)
            m_lockIcon->SetActive(true);
    }
    if (m_button)
        m_button->SetInteractable(IsUnlocked());
}

bool UILevelButton::IsFinished() const {
    return UserData::IsSpecialLevelFinished(m_id);
}

bool UILevelButton::IsUnlocked() const {
    return UserData::IsSpecialLevelUnlocked(m_id);
}

void UILevelButton::OnUnlockButtonClicked() {
    // An owned level skips the payment and just loads. For a locked one the exact price is enough:
    // at a price of 1000, 999 coins are refused and 1000 accepted.
    if (!IsUnlocked()) {
        if (UserData::GetCoins() < m_price) {
            Potwise::HapticFeedback::Failure();
            KR::KRAudioManager::Play("locked");
            NotEnoughCoinsAnim();
            return;
        }
        UserData::SetSpecialLevelUnlocked(m_id);
        if (Potwise::LevelManager::I && Potwise::LevelManager::I->m_selectSpecialUI)
            Potwise::LevelManager::I->m_selectSpecialUI->UpdateInfos();
        Potwise::HapticFeedback::Success();
        KR::KRAudioManager::Play("buy");
        UserData::RemoveCoins(m_price);
    }
    Potwise::LoadLevel::Load(m_id);
}

void UILevelButton::NotEnoughCoinsAnim() {
    // Two wiggles at once would both write the same angle, so the running one is stopped before
    // its handle is replaced.
    if (m_wiggle)
        StopCoroutine(*m_wiggle);
    m_wiggle.reset(new engine::RoutineHandle(StartCoroutine(Wiggle())));
}

engine::Routine UILevelButton::Wiggle() {
    float t = 0.0f;
    while (t < 1.0f) {
        const float a = std::min(t, 1.0f);
        if (m_unlockButton) {
            engine::Vec3 euler = m_unlockButton->LocalEulerAngles();
            // A swing that fades over one second: at a = 0.04 the sine is 1 and the angle 0.96 *
            // 15 = 14.4 degrees; at a = 0.5 the limit is down to 7.5.
            euler.z = (1.0f - a) * 15.0f * std::sin(a * Tesmoor::Math::PIf * 12.5f);
            m_unlockButton->SetLocalEulerAngles(euler);
        }
        t += engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
    // The last pass of the loop has t below 1 and can leave a small tilt, which is cleared here.
    if (m_unlockButton)
        m_unlockButton->SetLocalEulerAngles(engine::Vec3(0.0f));
}
