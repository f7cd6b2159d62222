/*
 * Turns the mouse button and pointer position into a drag distance per frame. OnUpdate has to run
 * once a frame, because it moves the current position into the start position, and GetDir returns
 * the difference between the two.
 */
#include "game/pottery/TouchControl.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace Potwise {

bool TouchControl::OnUpdate() {
    // 1. A new press starts tracking.
    if (engine::Input::GetMouseButtonDown(0) && !m_touched) {
        m_touch = Touch::Invalid;
        m_touched = true;
        m_touchStartPos = GetMouseWorldPos(kScreenDepth);
        m_touchCurrPos = m_touchStartPos;
        m_touchTime = engine::Time::TimeSinceStart();
        m_swiped = false;
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        // 2. The release ends it.
        if (m_touched) {
            // Clearing m_touched makes GetDir return zero from here on, so no movement is left
            // over after the release.
            m_touchCurrPos = GetMouseWorldPos(kScreenDepth);
            m_touched = false;
            m_touch = Touch::Invalid;
        }
    } else if (m_touched) {
        // 3. During the drag: movement since the previous frame.
        m_touchStartPos = m_touchCurrPos;
        m_touchCurrPos = GetMouseWorldPos(kScreenDepth);
    }
    // 4.
    return m_touch != Touch::Invalid;
}

engine::Vec3 TouchControl::GetDir() const {
    if (!m_touched)
        return engine::Vec3(0.0f);
    // A pointer that went from x = 300 to x = 312 since the previous frame gives 12.
    engine::Vec3 d = m_touchCurrPos - m_touchStartPos;
    d.z = 0.0f;
    return d;
}

void TouchControl::ResetMe() {
    m_touch = Touch::Invalid;
    m_touched = false;
}

engine::Vec3 TouchControl::GetMouseWorldPos(float dis) {
    engine::Vec3 p = engine::Input::MousePosition();
    return engine::Vec3(p.x, p.y, dis);
}

// Both positions are set to the pointer's present place, so tracking switched on from outside
// starts without a jump.
void TouchControl::SetTouch(bool isPress) {
    m_touched = isPress;
    m_touch = Touch::Invalid;
    m_touchStartPos = GetMouseWorldPos(kScreenDepth);
    m_touchCurrPos = m_touchStartPos;
    m_touchTime = engine::Time::TimeSinceStart();
    m_swiped = false;
}

float TouchControl::GetTimeSinceTouch() const {
    // The time stays negative until the first press; the huge value then reads as a touch long
    // ago. A release does not reset it, so the count runs from the press.
    if (m_touchTime < 0.0f)
        return 1000000.0f;
    return engine::Time::TimeSinceStart() - m_touchTime;
}

}  // namespace Potwise
