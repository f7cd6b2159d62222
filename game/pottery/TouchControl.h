#pragma once

#include "engine/core/MathTypes.h"

namespace Potwise {

// Tracks one pointer from press to release and reports how far it moved since the previous frame
// (screen pixels, z = 0). The level turns the pot one degree per pixel of horizontal movement.
// A plain class, owned by the level state machine.
class TouchControl {
  public:
    enum class Touch : int { Invalid = -1, Pressed = 0, Left = 1, Right = 2 };

    // Advances the tracker by one frame.
    bool OnUpdate();
    engine::Vec3 GetDir() const;
    void ResetMe();
    // The pointer's screen position in pixels with z = dis (a screen position, not a world point).
    static engine::Vec3 GetMouseWorldPos(float dis);

    bool IsPressed() const { return m_touch == Touch::Pressed; }
    Touch GetTouch() const { return m_touch; }
    bool IsTouched() const { return m_touched; }
    void SetTouch(bool isPress);
    float GetTimeSinceTouch() const;
    void ResetTouch() { m_touch = Touch::Invalid; }

    Touch m_touch = Touch::Invalid;
    float m_touchTime = -1.0f;
    bool m_touched = false;
    bool m_swiped = false;
    engine::Vec3 m_touchStartPos{0.0f};
    engine::Vec3 m_touchCurrPos{0.0f};

  private:
    static constexpr float kScreenDepth = 10.0f;
};

}  // namespace Potwise
