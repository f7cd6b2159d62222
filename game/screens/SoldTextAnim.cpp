/*
 * Flies the stamp in each time its object is enabled: OnEnable starts a coroutine that moves and
 * fades it frame by frame, then plays the effect and the sound on landing.
 */
#include "game/screens/SoldTextAnim.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/object/Transform.h"
#include "framework/motion/CombineEffect.h"
#include "framework/services/KRAudioManager.h"

void SoldTextAnim::Fields(engine::FieldList<SoldTextAnim>& f) {
    f.Add("m_canvasGroup", &SoldTextAnim::m_canvasGroup).Add("m_soldEffect", &SoldTextAnim::m_soldEffect);
}

void SoldTextAnim::OnEnable() {
    StartCoroutine(Sold());
}

engine::Routine SoldTextAnim::Sold() {
    engine::Transform* t = GetTransform();
    const engine::Vec3 p = t->LocalPosition();
    if (m_canvasGroup)
        m_canvasGroup->SetAlpha(0.0f);
    // This is progress, not seconds: its rate grows from 1 to 4.5 per second, so the flight takes
    // ln(4.5) / 3.5, about 0.43 s.
    float time = 0.0f;
    while (time < 1.0f) {
        // The swoop accelerates as it closes in.
        time += engine::Time::DeltaTime() * (1.0f + 3.5f * std::min(time, 1.0f));
        // The last step can overshoot 1, and the clamp keeps the stamp from flying past its rest
        // place.
        const float a = std::clamp(time, 0.0f, 1.0f);
        t->SetLocalPosition(p + SWOOP_OFFSET * (1.0f - a));
        // Full opacity is reached at three quarters of the way; at a = 0.375 the alpha is 0.5.
        if (m_canvasGroup)
            m_canvasGroup->SetAlpha(std::clamp(a / 0.75f, 0.0f, 1.0f));
        co_await engine::NextFrame();
    }
    if (m_soldEffect)
        m_soldEffect->Play();
    KR::KRAudioManager::Play("sold_stamp");
    t->SetLocalPosition(engine::Vec3(0.0f));
    if (m_canvasGroup)
        m_canvasGroup->SetAlpha(1.0f);
}
