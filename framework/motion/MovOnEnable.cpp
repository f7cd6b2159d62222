#include "framework/motion/MovOnEnable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/motion/Smoothing.h"

namespace Tesmoor {

void MovOnEnable::Fields(engine::FieldList<MovOnEnable>& f) {
    f.Add("m_delayTimer", &MovOnEnable::m_delayTimer)
        .Add("m_timer", &MovOnEnable::m_timer)
        .Add("m_speedFactor", &MovOnEnable::m_speedFactor)
        .Add("m_firstTime", &MovOnEnable::m_firstTime)
        .Add("m_orgPos", &MovOnEnable::m_orgPos)
        .Add("m_offsetOut", &MovOnEnable::m_offsetOut)
        .Add("m_factor", &MovOnEnable::m_factor)
        .Add("m_factorVel", &MovOnEnable::m_factorVel)
        .Add("m_desiredFactor", &MovOnEnable::m_desiredFactor);
}

void MovOnEnable::OnEnable() {
    // 1. The rest position is the one the object has when first shown.
    if (m_firstTime) {
        m_orgPos = GetTransform()->LocalPosition();
        m_firstTime = false;
    }
    m_timer = -m_delayTimer;
    GetTransform()->SetLocalPosition(m_orgPos + m_offsetOut);
    m_factor = 0.0f;
    m_desiredFactor = 1.0f;
}

void MovOnEnable::Update() {
    // 2.
    const float dt = engine::Time::DeltaTime();
    if (m_timer >= 0.0f)
        m_factor = SmoothDamp(m_factor, m_desiredFactor, m_factorVel, m_speedFactor, dt);
    GetTransform()->SetLocalPosition(m_orgPos + m_offsetOut * (1.0f - m_factor));
    if (m_desiredFactor <= 0.001f && m_factor <= 0.01f)
        GetGameObject()->SetActive(false);
    m_timer += dt;
}

void MovOnEnable::Activate() {
    // 3.
    engine::GameObject* object = GetGameObject();
    if (object->ActiveSelf())
        object->SetActive(false);
    object->SetActive(true);
}

void MovOnEnable::SetOut() {
    // 4.
    m_desiredFactor = 0.0f;
}

}  // namespace Tesmoor
