/*
 * Fades a canvas group in from a timer that starts at minus the delay; OnEnable resets the group,
 * and Update raises its alpha once the timer reaches zero.
 */
#include "framework/motion/UIFadeIn.h"

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"

void UIFadeIn::Fields(engine::FieldList<UIFadeIn>& f) {
    f.Add("m_delayTimer", &UIFadeIn::m_delayTimer)
        .Add("m_timer", &UIFadeIn::m_timer)
        .Add("m_canvasGroup", &UIFadeIn::m_canvasGroup);
}

void UIFadeIn::OnEnable() {
    // The group is looked up only while the reference is empty, so one set in scene data is kept.
    if (!m_canvasGroup)
        m_canvasGroup = GetGameObject()->GetComponent<engine::ui::CanvasGroup>();
    if (m_canvasGroup) {
        m_canvasGroup->SetAlpha(0.0f);
        m_canvasGroup->SetBlocksRaycasts(false);
    }
    m_timer = -m_delayTimer;
}

void UIFadeIn::Update() {
    const float dt = engine::Time::DeltaTime();
    if (m_canvasGroup && m_canvasGroup->Alpha() < 1.0f && m_timer >= 0.0f) {
        // At 5 per second, touches are blocked after about 0.1 s of fading and full opacity takes
        // about 0.2 s.
        m_canvasGroup->SetAlpha(m_canvasGroup->Alpha() + dt * FADE_IN_SPEED);
        if (m_canvasGroup->Alpha() >= 0.5f)
            m_canvasGroup->SetBlocksRaycasts(true);
    }
    m_timer += dt;
}
