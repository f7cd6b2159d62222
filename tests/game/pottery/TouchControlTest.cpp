/*
 * Checks how TouchControl turns pointer events into movement per frame. Tests queue events, and
 * Frame() lets the engine apply them before the tracker updates, so everything queued between two
 * calls counts as one step. Running Frames(1) alone lets input pass without the tracker seeing it.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "game/pottery/TouchControl.h"
#include "tests/support/GameFixture.h"

using engine::Input;
using engine::InputEvent;
using Potwise::TouchControl;

namespace {

// Only queues the event; it has no effect until a frame runs.
void Pointer(InputEvent::Type type, float x, float y) {
    InputEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    Input::QueueEvent(e);
}

}  // namespace

class TouchControlTest : public testsupport::GameTest {
  protected:
    // One frame: the queued events apply, then the tracker advances.
    void Frame() {
        // The order matters: updating the tracker first would show it the input of the frame
        // before.
        Frames(1);
        m_touch.OnUpdate();
    }
    TouchControl m_touch;
};

TEST_F(TouchControlTest, ReportsMovementSinceThePreviousFrame) {
    Pointer(InputEvent::Type::PointerDown, 100, 200);
    Frame();
    EXPECT_EQ(m_touch.GetDir(), engine::Vec3(0));
    EXPECT_TRUE(m_touch.IsTouched());
    Pointer(InputEvent::Type::PointerMove, 112, 200);
    Frame();
    EXPECT_EQ(m_touch.GetDir(), engine::Vec3(12, 0, 0));
    Frame();
    EXPECT_EQ(m_touch.GetDir(), engine::Vec3(0)) << "no movement this frame";
    Pointer(InputEvent::Type::PointerMove, 100, 190);
    Frame();
    // From (112, 200) to (100, 190). The position's z is a constant 10, so it cancels out of the
    // difference.
    EXPECT_EQ(m_touch.GetDir(), engine::Vec3(-12, -10, 0));
    EXPECT_EQ(m_touch.m_touchCurrPos.z, 10.0f);
    Pointer(InputEvent::Type::PointerUp, 90, 190);
    Frame();
    // The release came 10 to the left, yet the direction is zero; only the position follows it.
    EXPECT_EQ(m_touch.GetDir(), engine::Vec3(0));
    EXPECT_FALSE(m_touch.IsTouched());
    EXPECT_EQ(m_touch.m_touchCurrPos, engine::Vec3(90, 190, 10));
    EXPECT_EQ(m_touch.GetTouch(), TouchControl::Touch::Invalid);
}

TEST_F(TouchControlTest, APointerAlreadyDownOrResetIsNotTracked) {
    // Before the first press the time reads as a huge number, so it never looks like a recent
    // touch.
    EXPECT_FLOAT_EQ(m_touch.GetTimeSinceTouch(), 1000000.0f);
    Pointer(InputEvent::Type::PointerDown, 10, 10);
    Frames(1);  // the press happened before tracking began
    Pointer(InputEvent::Type::PointerMove, 50, 10);
    Frame();
    EXPECT_EQ(m_touch.GetDir(), engine::Vec3(0));

    Pointer(InputEvent::Type::PointerUp, 50, 10);
    Frame();
    Pointer(InputEvent::Type::PointerDown, 50, 10);
    Frame();
    Pointer(InputEvent::Type::PointerMove, 60, 10);
    Frame();
    EXPECT_EQ(m_touch.GetDir(), engine::Vec3(10, 0, 0));
    m_touch.ResetMe();
    Pointer(InputEvent::Type::PointerMove, 80, 10);
    Frame();
    EXPECT_EQ(m_touch.GetDir(), engine::Vec3(0)) << "reset stops tracking until the next press";
    EXPECT_GT(m_touch.GetTimeSinceTouch(), 0.0f);
}

TEST_F(TouchControlTest, PressAndReleaseInOneFrameBothCount) {
    Pointer(InputEvent::Type::PointerDown, 10, 10);
    Pointer(InputEvent::Type::PointerUp, 30, 10);
    Frame();
    EXPECT_FALSE(m_touch.IsTouched());
    // The position comes from the release at 30, not the press at 10.
    EXPECT_EQ(m_touch.m_touchCurrPos, engine::Vec3(30, 10, 10));
}
