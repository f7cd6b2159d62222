/*
 * Plays a scale pop from one timer: enabling zeroes the scale, then each update multiplies the
 * stored rest scale by the curve.
 */
#include "framework/motion/ScaleOnEnable.h"

#include "engine/core/Time.h"
#include "engine/object/Transform.h"
#include "framework/motion/Math.h"

namespace Tesmoor {

void ScaleOnEnable::Fields(engine::FieldList<ScaleOnEnable>& f) {
    f.Add("m_scaleAmp", &ScaleOnEnable::m_scaleAmp)
        .Add("m_delayTimer", &ScaleOnEnable::m_delayTimer)
        .Add("m_timer", &ScaleOnEnable::m_timer)
        .Add("m_orgScale", &ScaleOnEnable::m_orgScale)
        .Add("m_factor", &ScaleOnEnable::m_factor);
}

// Has to run before OnEnable zeroes the scale, or the stored rest scale would be zero.
void ScaleOnEnable::Awake() {
    m_orgScale = GetTransform()->LocalScale();
}

void ScaleOnEnable::OnEnable() {
    // A delay of 0.5 starts the timer at -0.5; a negative delay counts as none.
    m_timer = m_delayTimer >= 0.0f ? -m_delayTimer : 0.0f;
    GetTransform()->SetLocalScale(engine::Vec3(0.0f));
}

void ScaleOnEnable::Update() {
    const float s = m_timer < 0.0f ? 0.0f : Math::ScaleHandler2(true, m_timer, m_scaleAmp);
    GetTransform()->SetLocalScale(m_orgScale * (s * m_factor));
    m_timer += engine::Time::DeltaTime();
}

}  // namespace Tesmoor
