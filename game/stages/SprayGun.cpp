/*
 * Runs a burst between EnableSpray and DisableSpray, which flip a shared flag and start or stop
 * the looped sound, while Update reads that flag each frame to advance the timer behind both the
 * haptic ticks and the rocking of the model.
 */
#include "game/stages/SprayGun.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "framework/services/KRAudioManager.h"
#include "game/level/HapticFeedback.h"

namespace {
constexpr float kTickSeconds = 0.13333334f;
constexpr float kPi = 3.14159265f;
constexpr const char* kHiss = "spray_loop";
}  // namespace

void SprayGun::EnableSpray() {
    if (m_isSpraying)
        return;
    m_isSpraying = true;
    m_tapticCount = 0;
    KR::KRAudioManager::Play(kHiss, 1.0f, 0.0f, true);
}

void SprayGun::DisableSpray() {
    if (m_isSpraying)
        KR::KRAudioManager::StopLoopSound(kHiss);
    m_isSpraying = false;
}

void SprayGun::OnDisable() {
    // A gun put away mid-burst stops hissing.
    DisableSpray();
}

void SprayGun::Update() {
    const float dt = engine::Time::DeltaTime();
    if (m_isSpraying) {
        m_timer += dt;
        // A tick at once, then one every 2/15 s.
        if (m_timer > static_cast<float>(m_tapticCount) * kTickSeconds) {
            Potwise::HapticFeedback::Light();
            // Rises by one a frame at most, so ticks missed in a long frame follow on the next
            // ones.
            ++m_tapticCount;
        }
    } else {
        m_timer = 0.0f;
    }
    engine::Transform* t = GetTransform();
    engine::Vec3 e = t->LocalEulerAngles();
    // The sine repeats every 2/15 s, so the model rocks once per haptic tick, up to 3.5 either
    // way; when idle the timer is 0 and x returns to 0.
    e.x = std::sin(m_timer * kPi * 15.0f) * 3.5f;
    t->SetLocalEulerAngles(e);
}
