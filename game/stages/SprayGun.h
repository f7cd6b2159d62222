#pragma once

#include <cstdint>

#include "engine/object/Component.h"
#include "engine/object/FieldList.h"

// The spray gun model: it shakes and ticks the haptics while it sprays, and hisses.
class SprayGun : public engine::Component {
  public:
    // Seconds of continuous spraying, 0 while idle.
    float m_timer = 0.0f;
    bool m_isSpraying = false;
    // Haptic ticks given in the current burst.
    int32_t m_tapticCount = 0;

    static void Fields(engine::FieldList<SprayGun>&) {}

    void EnableSpray();
    void DisableSpray();
    void Update() override;
    void OnDisable() override;
};
