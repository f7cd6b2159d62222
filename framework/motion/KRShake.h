#pragma once

#include "engine/core/MathTypes.h"

// A decaying squash and stretch that a component asks for a scale each frame: the object widens and
// flattens in pulses every 0.3 s, fading out over a second.
class KRShake {
  public:
    static constexpr float SHAKE_MAGNITUBE = 0.5f;
    static constexpr float SHAKE_MAGNITUBE_LOSS = 0.5f;
    static constexpr float SHAKE_PERIOD = 0.6f;
    static constexpr unsigned AffectedNumber = 4;
    static constexpr unsigned AffectedNumberFactor = 1;

    float m_timer = 0.0f;
    float m_magnitube = 0.0f;
    float m_lvlFactor = 0.0f;
    engine::Vec3 m_orgPos{0.0f};

    void Shake(float lvl);
    // The scale for this frame; (1, 1, 1) once the shake has faded.
    engine::Vec3 OnUpdate();
};
