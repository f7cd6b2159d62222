/*
 * Links a component to its surroundings: name, transform and active state come from the owning
 * object, enabling goes through World, and coroutines go to RoutineScheduler with the component as
 * their owner.
 */
#include "engine/object/Component.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"

namespace engine {

Component::~Component() {
    if (IsDestroyed())
        World::ForgetQueued(this);
}

// The owner, lifecycle flags and clone functions stay the target's own. The flag is set directly,
// without passing through World.
Component& Component::operator=(const Component& other) {
    m_enabled = other.m_enabled;
    return *this;
}

Transform* Component::GetTransform() const {
    return m_gameObject ? m_gameObject->GetTransform() : nullptr;
}

const std::string& Component::Name() const {
    // A reference is returned, so the text for a component without an object must outlive the
    // call.
    static const std::string none;
    return m_gameObject ? m_gameObject->Name() : none;
}

void Component::SetEnabled(bool enabled) {
    World::SetEnabled(this, enabled);
}

bool Component::IsActiveAndEnabled() const {
    return m_enabled && !IsDestroyed() && m_gameObject && m_gameObject->ActiveInHierarchy();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!m_gameObject || !m_gameObject->ActiveInHierarchy() || IsDestroyed()) {
        Log::System(LogLevel::Error,
                    "Coroutine couldn't be started because the game object '" + Name() + "' is inactive");
        return RoutineHandle();
    }
    return RoutineScheduler::Start(this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    RoutineScheduler::Stop(handle);
}

void Component::StopAllCoroutines() {
    RoutineScheduler::StopAllOf(this);
}

}  // namespace engine
