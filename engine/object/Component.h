#pragma once

#include <string>

#include "engine/object/Object.h"
#include "engine/object/Routine.h"

namespace engine {

class GameObject;
class Transform;

// A component attached to a scene object. The engine calls its steps:
//   Awake      once, when its object is first active in the hierarchy (at once when added to an
//              active object; after the whole tree exists when a scene or template is built);
//   OnEnable   each time it becomes enabled and active;
//   Start      once, before its first per-frame step (at the start of the next frame);
//   FixedUpdate, Update, LateUpdate   while enabled and active;
//   OnDisable  when it stops being enabled and active;
//   OnDestroy  when it is destroyed (end of frame), if it was ever awake.
class Component : public Object {
  public:
    Component() = default;
    ~Component() override;
    // Cloning copies the enabled flag and the derived class's fields, never the identity.
    Component& operator=(const Component& other);

    GameObject* GetGameObject() const { return m_gameObject; }
    Transform* GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return m_started; }

    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Cloning: a default-made component of the same kind on target, and this one's fields copied in.
    Component* CloneShell(GameObject& target) const { return m_cloneCreate(target); }
    void CloneFieldsInto(Component& copy) const { m_cloneAssign(copy, *this); }

    // Lifecycle steps, for derived classes.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    friend class GameObject;
    friend class World;
    template <class T>
    friend struct ComponentCloner;

    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    // Lifecycle bookkeeping.
    bool m_awake = false;
    bool m_onEnableCalled = false;
    bool m_started = false;
    bool m_finalized = false;  // its disable/destroy steps have run
    Component* (*m_cloneCreate)(GameObject&) = nullptr;
    void (*m_cloneAssign)(Component&, const Component&) = nullptr;
};

}  // namespace engine
