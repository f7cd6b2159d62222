#pragma once

#include "engine/object/Component.h"
#include "game/pottery/TouchControl.h"

namespace app {

// Turns its object slowly about the vertical axis; a horizontal swipe turns it one degree per pixel,
// as the game turns its pots. Taps (press and release without moving) are counted.
class Turntable : public engine::Component {
  public:
    float m_degreesPerSecond = 20.0f;
    int m_taps = 0;

    void Update() override;
    float Yaw() const;

  private:
    Potwise::TouchControl m_touch;
    float m_dragged = 0.0f;
};

}  // namespace app
