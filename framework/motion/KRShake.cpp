#include "framework/motion/KRShake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "framework/motion/Math.h"

void KRShake::Shake(float lvl) {
    m_lvlFactor = lvl;
    m_timer = 0.0f;
    m_magnitube = SHAKE_MAGNITUBE;
}

engine::Vec3 KRShake::OnUpdate() {
    if (m_magnitube <= 0.0f)
        return engine::Vec3(1.0f);
    const float dt = engine::Time::DeltaTime();
    m_timer += dt;
    // Never below zero: a negative magnitude on the last step would squash the other way.
    m_magnitube = std::max(0.0f, m_magnitube - SHAKE_MAGNITUBE_LOSS * dt);
    const float s = std::sin(m_timer * Tesmoor::Math::PIf * 2.0f / SHAKE_PERIOD);
    const float k = 0.2f * s * (2.0f * m_magnitube * m_lvlFactor * s);
    return {1.0f + k, 1.0f - k, 1.0f};
}
