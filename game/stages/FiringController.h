#pragma once

#include "engine/core/MathTypes.h"
#include "engine/object/Component.h"
#include "engine/object/FieldList.h"
#include "engine/render/Light.h"
#include "framework/motion/CombineEffect.h"

namespace Potwise {

// The kiln: its fire effect plays while the finger is held, and its light pulses brighter as the
// heat builds, which speeds up the firing.
class FiringController : public engine::Component {
  public:
    engine::Ref<Tesmoor::CombineEffect> m_fireEffect;
    engine::Ref<engine::Light> m_light;
    // The heat: the light's base intensity, kept between 2 and 15 once updated.
    float m_lightIntensity = 1.6f;
    // The colour a fully fired pot reaches.
    engine::Vec4 m_firingColor{1.0f};

    static void Fields(engine::FieldList<FiringController>& f) {
        f.Add("m_fireEffect", &FiringController::m_fireEffect)
            .Add("m_light", &FiringController::m_light)
            .Add("m_lightIntensity", &FiringController::m_lightIntensity)
            .Add("m_firingColor", &FiringController::m_firingColor);
    }

    void Update() override;
    void OnDisable() override;

    void OnFiring();
    void StopFiring();
    // 1 with a cold kiln, up to 1.5 at full heat.
    float GetSpeedFactor() const;
};

}  // namespace Potwise
