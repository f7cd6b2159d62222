#pragma once

#include "engine/core/MathTypes.h"
#include "engine/object/Component.h"
#include "engine/object/FieldList.h"

// One coin of a sale: it bursts out from where the offer was accepted and homes into the coin counter,
// its parent, whose origin it flies to. Its owner steps it with OnUpdate and recycles it on arrival.
class UIFlyCoin : public engine::Component {
  public:
    float m_timer = 0.0f;
    engine::Vec3 m_vel{0.0f};
    float m_moveTimer = -1.0f;
    float m_speedFactor = 1.0f;
    engine::Vec3 m_orgRot{0.0f};
    engine::Vec3 m_startedPos{0.0f};
    engine::Vec3 m_randomDir{0.0f};

    // Distance from the counter (local units) at which a coin counts as arrived.
    static constexpr float ARRIVE_DISTANCE = 15.000001f;

    static void Fields(engine::FieldList<UIFlyCoin>&) {}

    // Starts a flight from the current local position; the burst begins after half of delay.
    void Collect(float delay);
    // One frame of the flight; true once the coin has arrived.
    bool OnUpdate();

    void Show(float distance, float delayTimer);
    float GetTimer() const { return m_timer; }
    void SetTimer(float timer) { m_timer = timer; }
    bool IsFnished() const { return m_timer >= 1.0f; }

  private:
    void SpinRandomly();
};
