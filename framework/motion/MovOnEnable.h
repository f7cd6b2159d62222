#pragma once

#include "engine/core/MathTypes.h"
#include "engine/object/Component.h"
#include "engine/object/FieldList.h"

namespace Tesmoor {

// Slides its object in from a hidden offset each time it is enabled, and out again on request (then
// hides it). The slide is a critically damped move of a 0..1 factor: 0 hidden, 1 at rest. On a UI
// rectangle the rest position and the offset are taken relative to its anchors (the anchored
// position), so a panel anchored to a screen edge slides to that edge on any screen size.
class MovOnEnable : public engine::Component {
  public:
    float m_delayTimer = 0.0f;
    float m_timer = 0.0f;
    float m_speedFactor = 1.0f;
    bool m_firstTime = true;
    engine::Vec3 m_orgPos{0.0f};
    engine::Vec3 m_offsetOut{0.0f};
    float m_factor = 0.0f;
    float m_factorVel = 0.0f;
    float m_desiredFactor = 0.0f;

    void OnEnable() override;
    void Update() override;

    // Restarts the slide-in, hiding the object first when it is showing.
    void Activate();
    // Slides out; the object hides once it is nearly out.
    void SetOut();

    static void Fields(engine::FieldList<MovOnEnable>& f);

  private:
    engine::Vec3 RestPosition() const;
    void PlaceAt(const engine::Vec3& position);
};

}  // namespace Tesmoor
