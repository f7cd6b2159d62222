/*
 * Moves a coin in two phases that share m_moveTimer: an eased burst to a random offset, then a
 * damped pull to the parent's origin. Collect must run after the coin has its parent and place,
 * since it stores the local position as the start; OnUpdate is then called once a frame until it
 * returns true.
 */
#include "game/screens/UIFlyCoin.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "framework/motion/Math.h"
#include "framework/motion/Smoothing.h"

using engine::Vec3;

void UIFlyCoin::Collect(float delay) {
    SpinRandomly();
    GetTransform()->SetLocalScale(Vec3(1.0f));
    // The timer falls by 2 a second: with no delay the burst lasts 0.45 s, while a delay of 0.25
    // starts it at 1.15, so 0.075 s pass before it drops to 1.
    m_moveTimer = std::max(delay, 0.0f) + 0.9f;
    GetGameObject()->SetActive(true);
    m_startedPos = GetTransform()->LocalPosition();
    const float a = engine::Random::Range(0.1f, 1.0f);
    const float s1 = engine::Random::Value() - 0.5f >= 0.0f ? 1.0f : -1.0f;
    const float b = engine::Random::Range(0.1f, 1.0f);
    const float s2 = engine::Random::Value() - 0.5f >= 0.0f ? 1.0f : -1.0f;
    m_randomDir = Vec3(a * 200.0f * s1, b * 200.0f * s2, 0.0f);
    m_speedFactor = engine::Random::Value() * 0.4f + 0.8f;
}

bool UIFlyCoin::OnUpdate() {
    engine::Transform* t = GetTransform();
    const float dt = engine::Time::DeltaTime();
    if (glm::length(m_vel) >= 0.01f) {
        const engine::Quat look = engine::rotation::LookRotation(m_vel, Vec3(0.0f, -1.0f, 0.0f));
        t->SetEulerAngles(look * m_orgRot);
    }
    m_moveTimer -= 2.0f * dt;
    if (m_moveTimer >= 0.0f) {
        // Burst: still for the delay (timer above 1), then out along the random offset.
        t->SetLocalPosition(m_startedPos + m_randomDir * Tesmoor::Math::SmoothStep(1.0f - m_moveTimer));
        return false;
    }
    const Vec3 pos = t->LocalPosition();
    // Shrinks near the goal: 60 units away gives 0.6, and from 35 units inwards it stays at 0.35.
    t->SetLocalScale(Vec3(std::clamp(glm::length(pos) / 100.0f, 0.35f, 1.0f)));
    const Vec3 next = Tesmoor::SmoothDamp(pos, Vec3(0.0f), m_vel, m_speedFactor * 0.175f, dt);
    t->SetLocalPosition(next);
    return glm::length(next) <= ARRIVE_DISTANCE;
}

void UIFlyCoin::Show(float, float delayTimer) {
    m_timer = delayTimer > 0.0f ? -delayTimer : 0.0f;
    GetTransform()->SetLocalScale(Vec3(0.0f));
    SetEnabled(true);
    // A negative timer skips the burst, so the next OnUpdate homes in at once.
    m_moveTimer = -0.5f;
    SpinRandomly();
}

void UIFlyCoin::SpinRandomly() {
    const float r = engine::Random::Range(0.0f, 360.0f);
    m_orgRot = Vec3(0.0f, 0.0f, r);
    GetTransform()->SetLocalEulerAngles(m_orgRot);
}
