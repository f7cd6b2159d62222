/*
 * Drives the z rotation from one repeating timer: below 5 s it eases the angle towards zero, from
 * 5 to 7 s it writes a decaying sine.
 */
#include "framework/motion/ButtonAnimBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/object/Transform.h"
#include "framework/motion/Math.h"

void ButtonAnimBehaviour::OnEnable() {
    m_timer = 3.0f;
    GetTransform()->SetLocalEulerAngles(engine::Vec3(0.0f));
}

void ButtonAnimBehaviour::Update() {
    const float dt = engine::Time::DeltaTime();
    m_timer += dt;
    const float t = (m_timer - fff) * 0.5f;
    engine::Vec3 euler = GetTransform()->LocalEulerAngles();
    if (t > 0.0f) {
        const float tt = std::min(t, 1.0f);
        // At 6 s tt is 0.5 and the swing limit 7.5 degrees. The sine ends at 1 after 6.25 turns,
        // so the (1 - tt) factor is what brings z to rest.
        euler.z = (1.0f - tt) * 15.0f * std::sin(tt * Tesmoor::Math::PIf * 12.5f);
    } else {
        // Angles read back in 0..360; ease back the short way round.
        if (euler.z > 180.0f)
            euler.z -= 360.0f;
        euler.z += Tesmoor::Math::StepToDesiredValue(euler.z, 0.0f, dt * 180.0f) * 0.15f;
    }
    GetTransform()->SetLocalEulerAngles(euler);
    if (m_timer >= 7.0f)
        m_timer = 0.0f;
}
