#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {

class Scene;
class Transform;

// How AddComponent<T> remembers to clone a T: a default T on the copy, then T's copy assignment.
template <class T>
struct ComponentCloner {
    static Component* Create(GameObject& target);
    static void Assign(Component& to, const Component& from) {
        if constexpr (std::is_copy_assignable_v<T>) {
            static_cast<T&>(to) = static_cast<const T&>(from);
        } else {
            Log::System(LogLevel::Error, "A component that cannot be copied was cloned with its defaults");
        }
    }
};

// A scene object: a name, an own active flag, a place in the hierarchy and components (the first is
// always its Transform).
class GameObject : public Object {
  public:
    // A new object at the root of the scene being built, or of the active scene.
    static GameObject* Create(const std::string& name = "GameObject");
    // A new object in no scene (template trees): it never runs lifecycle steps until cloned.
    static std::unique_ptr<GameObject> CreateDetached(const std::string& name = "GameObject");
    // Clones a tree; references inside the copy point inside the copy. The copy goes under parent, or
    // to the root of the scene being built / the active scene, and wakes up there.
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    // The same clone as a detached tree, in no scene (for building templates out of templates).
    static std::unique_ptr<GameObject> CloneDetached(const GameObject* original);

    // Deferred to the end of the frame; the object compares as none at once.
    static void Destroy(Object* target);
    // Keeps a root object (and its tree) when a scene replaces the others.
    static void DontDestroyOnLoad(GameObject* root);

    // The first active object with this name in the open scenes.
    static GameObject* Find(const std::string& name);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    ~GameObject() override;

    const std::string& Name() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    // "name (GameObject)".
    std::string ToString() const;

    bool ActiveSelf() const { return m_activeSelf; }
    void SetActive(bool active);
    // Active itself, all its ancestors active, and in a loaded scene.
    bool ActiveInHierarchy() const;

    int Layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    // A new child object, last among the children (works on template trees too).
    GameObject* CreateChild(const std::string& name = "GameObject");
    // Takes a detached tree as the last child.
    void AdoptChild(std::unique_ptr<GameObject> child);

    Transform* GetTransform() const { return m_transform; }
    GameObject* Parent() const { return m_parent; }
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    GameObject* GetChild(int index) const;
    // Scene of the root of this tree; none for detached trees.
    Scene* GetScene() const;
    bool IsKeptAcrossScenes() const;

    template <class T>
    T* AddComponent();
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Self first, then descendants in hierarchy order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

  private:
    friend class Transform;
    friend class World;
    friend class Scene;
    template <class T>
    friend struct ComponentCloner;

    explicit GameObject(const std::string& name);
    Component* Attach(std::unique_ptr<Component> component, Component* (*create)(GameObject&),
                      void (*assign)(Component&, const Component&));
    void CollectComponents(bool includeInactive, std::vector<Component*>& out) const;
    bool WorkOutActiveInHierarchy() const;
    // Every change that can turn an object's ActiveInHierarchy (an own flag, a parent, a scene, a
    // destroy, an unloaded scene) moves this on, so the answers kept by the objects are worked out
    // again. The per-frame loops ask every component's object, and most frames change nothing.
    static void HierarchyChanged() { ++s_hierarchyVersion; }
    inline static uint64_t s_hierarchyVersion = 1;

    std::string m_name;
    bool m_activeSelf = true;
    int m_layer = 0;
    bool m_destroyQueued = false;
    Transform* m_transform = nullptr;
    GameObject* m_parent = nullptr;
    Scene* m_scene = nullptr;  // roots only
    std::vector<std::unique_ptr<GameObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    mutable uint64_t m_activeVersion = 0;
    mutable bool m_activeInHierarchy = false;
};

// Lookups across every open scene (the kept objects included), in hierarchy order.
void ForEachComponentInScenes(bool includeInactive, const std::function<bool(Component*)>& visit);

template <class T>
Component* ComponentCloner<T>::Create(GameObject& target) {
    return target.Attach(std::make_unique<T>(), &ComponentCloner<T>::Create, &ComponentCloner<T>::Assign);
}

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    return static_cast<T*>(
        Attach(std::make_unique<T>(), &ComponentCloner<T>::Create, &ComponentCloner<T>::Assign));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : m_components) {
        if (c->IsDestroyed())
            continue;
        if (auto* t = dynamic_cast<T*>(c.get()))
            return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components) {
        if (c->IsDestroyed())
            continue;
        if (auto* t = dynamic_cast<T*>(c.get()))
            out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<Component*> all;
    CollectComponents(includeInactive, all);
    for (Component* c : all) {
        if (auto* t = dynamic_cast<T*>(c))
            return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> all;
    CollectComponents(includeInactive, all);
    std::vector<T*> out;
    for (Component* c : all) {
        if (auto* t = dynamic_cast<T*>(c))
            out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->m_parent) {
        if (T* t = o->GetComponent<T>())
            return t;
    }
    return nullptr;
}

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    ForEachComponentInScenes(includeInactive, [&](Component* c) {
        found = dynamic_cast<T*>(c);
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    ForEachComponentInScenes(includeInactive, [&](Component* c) {
        if (auto* t = dynamic_cast<T*>(c))
            out.push_back(t);
        return true;
    });
    return out;
}

}  // namespace engine
