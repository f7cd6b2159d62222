#pragma once

#include "engine/object/Component.h"
#include "engine/object/FieldList.h"

// Wiggles a button about its z axis to draw the eye: the first wiggle 2 s after it is shown, then
// one every 7 s, each decaying from 15 degrees to rest over 2 s.
class ButtonAnimBehaviour : public engine::Component {
  public:
    // Cycle time at which the wiggle starts.
    static constexpr float fff = 5.0f;

    float m_timer = 0.0f;

    void OnEnable() override;
    void Update() override;

    static void Fields(engine::FieldList<ButtonAnimBehaviour>& f) {
        f.Add("m_timer", &ButtonAnimBehaviour::m_timer);
    }
};
