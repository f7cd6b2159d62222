#include "framework/motion/MovOnEnable.h"

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/RectTransform.h"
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

engine::Vec3 MovOnEnable::RestPosition() const {
    engine::Vec3 local = GetTransform()->LocalPosition();
    engine::ui::RectTransform* rect = GetGameObject()->GetComponent<engine::ui::RectTransform>();
    if (!rect)
        return local;
    // A UI rectangle rests where its anchors put it: the anchored position, read after the layout
    // caught up with the parent's current size (an edge-anchored panel may be enabled before the
    // canvas has been fitted to the screen).
    rect->SyncLayout();
    engine::Vec2 anchored = rect->AnchoredPosition();
    return engine::Vec3(anchored.x, anchored.y, local.z);
}

void MovOnEnable::PlaceAt(const engine::Vec3& position) {
    engine::ui::RectTransform* rect = GetGameObject()->GetComponent<engine::ui::RectTransform>();
    if (!rect) {
        GetTransform()->SetLocalPosition(position);
        return;
    }
    // Relative to the anchors as they stand now, so the panel keeps to its edge whatever the screen.
    rect->SyncLayout();
    rect->SetAnchoredPosition(engine::Vec2(position.x, position.y));
    engine::Vec3 local = GetTransform()->LocalPosition();
    GetTransform()->SetLocalPosition(engine::Vec3(local.x, local.y, position.z));
}

void MovOnEnable::OnEnable() {
    // 1. The rest position is the one the object has when first shown.
    if (m_firstTime) {
        m_orgPos = RestPosition();
        m_firstTime = false;
    }
    m_timer = -m_delayTimer;
    PlaceAt(m_orgPos + m_offsetOut);
    m_factor = 0.0f;
    m_desiredFactor = 1.0f;
}

void MovOnEnable::Update() {
    // 2.
    const float dt = engine::Time::DeltaTime();
    if (m_timer >= 0.0f)
        m_factor = SmoothDamp(m_factor, m_desiredFactor, m_factorVel, m_speedFactor, dt);
    PlaceAt(m_orgPos + m_offsetOut * (1.0f - m_factor));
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
