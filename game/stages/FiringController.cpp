/*
 * Keeps a heat value that follows whether a fire effect is playing. OnFiring and StopFiring switch
 * the effect and its looping sound; Update reads the effect's state to move the heat, which drives
 * the light and GetSpeedFactor.
 */
#include "game/stages/FiringController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "framework/services/KRAudioManager.h"

namespace Potwise {

namespace {
constexpr float kPi = 3.14159265f;
constexpr const char* kRoar = "kiln_fire_loop";
}  // namespace

void FiringController::Update() {
    const float dt = engine::Time::DeltaTime();
    const bool burning = m_fireEffect && m_fireEffect->IsPlaying();
    // From 2 to 15 takes about 0.87 s while burning, and cooling back takes 1.3 s.
    m_lightIntensity = std::clamp(m_lightIntensity + dt * (burning ? 15.0f : -10.0f), 2.0f, 15.0f);
    if (m_light) {
        const float i = m_lightIntensity;
        const float t = engine::Time::TimeSinceStart();
        // One and a half pulses a second; the swing grows with the heat, from 0.7 at 2 to 2.0 at
        // 15.
        m_light->m_intensity = i + std::sin(t * kPi * 3.0f) * (0.1f * i + 0.5f);
    }
}

void FiringController::OnDisable() {
    KR::KRAudioManager::StopLoopSound(kRoar);
}

void FiringController::OnFiring() {
    if (!m_fireEffect || m_fireEffect->IsPlaying())
        return;
    m_fireEffect->Play();
    KR::KRAudioManager::Play(kRoar, 1.0f, 0.0f, true);
}

void FiringController::StopFiring() {
    if (m_fireEffect && m_fireEffect->IsPlaying())
        KR::KRAudioManager::StopLoopSound(kRoar);
    if (m_fireEffect)
        m_fireEffect->Stop(false);
}

float FiringController::GetSpeedFactor() const {
    // Stays at 1 up to a heat of 5 and at 1.5 from 12 on; 8.5 gives 1.25.
    return 1.0f + 0.5f * std::clamp((m_lightIntensity - 5.0f) / 7.0f, 0.0f, 1.0f);
}

}  // namespace Potwise
