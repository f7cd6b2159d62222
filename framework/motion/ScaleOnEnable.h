#pragma once

#include "engine/core/MathTypes.h"
#include "engine/object/Component.h"
#include "engine/object/FieldList.h"

namespace Tesmoor {

// Pops its object in from scale 0 with a decaying wobble each time it is enabled (after an optional
// delay); the pop settles at the rest scale a third of a second after the delay.
class ScaleOnEnable : public engine::Component {
  public:
    float m_scaleAmp = 0.4f;
    float m_delayTimer = 0.0f;
    float m_timer = 0.0f;
    engine::Vec3 m_orgScale{0.0f};
    float m_factor = 1.0f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    float GetTimer() const { return m_timer; }
    void SetTimer(float timer) { m_timer = timer; }
    bool IsFnished() const { return m_timer >= 1.0f; }

    static void Fields(engine::FieldList<ScaleOnEnable>& f);
};

}  // namespace Tesmoor
