/*
 * Runs a wiggle from a timer: StartBehaviour rewinds it and enables the component, and Update
 * turns the transform until a second has passed, then disables it.
 */
#include "game/screens/VideoButtonBehavior.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/object/Transform.h"
#include "framework/motion/Math.h"
#include "game/level/HapticFeedback.h"

void VideoButtonBehavior::StartBehaviour() {
    SetEnabled(true);
    m_timer = 0.0f;
    Potwise::HapticFeedback::Failure();
}

void VideoButtonBehavior::Update() {
    engine::Transform* t = GetTransform();
    const float a = std::min(m_timer, 1.0f);
    engine::Vec3 euler = t->LocalEulerAngles();
    // Nine half swings that fade linearly to nothing; the first peak, near a = 1/18, is about
    // 16.5.
    euler.z = (1.0f - a) * 17.5f * std::sin(a * Tesmoor::Math::PIf * 9.0f);
    t->SetLocalEulerAngles(euler);
    m_timer += engine::Time::DeltaTime();
    if (a >= 1.0f) {
        SetEnabled(false);
        // Clears x and y as well, so the resting rotation has to be zero.
        t->SetLocalEulerAngles(engine::Vec3(0.0f));
    }
}
