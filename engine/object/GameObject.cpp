/*
 * Builds, clones, searches and tears down trees of game objects. An object owns its children and
 * components, while its parent and scene links are plain pointers, and the scene is found through
 * the root. Cloning takes two passes, first the bare tree with a map from old to new, then the
 * field values, so that references can be redirected whatever order the nodes come in. Waking,
 * deferred destruction and scene membership are handed to World. The active state is cached in
 * each object against one shared version number.
 */
#include "engine/object/GameObject.h"

#include <unordered_map>

#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"

namespace engine {

// Attaching the Transform here, before any other component can be added, puts it at index 0, which
// CloneShape relies on.
GameObject::GameObject(const std::string& name) : m_name(name) {
    m_transform =
        static_cast<Transform*>(Attach(std::make_unique<Transform>(), &ComponentCloner<Transform>::Create,
                                       &ComponentCloner<Transform>::Assign));
}

// Left to the compiler, members would go in reverse order of declaration, components before
// children; the explicit teardown turns that round. The Transform, attached first, is the last
// component to go.
GameObject::~GameObject() {
    if (m_destroyQueued)
        World::ForgetQueued(this);
    // Children first, then components in reverse order of attachment.
    m_children.clear();
    while (!m_components.empty())
        m_components.pop_back();
}

GameObject* GameObject::Create(const std::string& name) {
    std::unique_ptr<GameObject> object(new GameObject(name));
    GameObject* raw = object.get();
    World::AddRoot(std::move(object), World::TargetScene());
    return raw;
}

std::unique_ptr<GameObject> GameObject::CreateDetached(const std::string& name) {
    return std::unique_ptr<GameObject>(new GameObject(name));
}

namespace {

using CloneMap = std::unordered_map<const Object*, Object*>;

// 1. The bare tree: objects with their names, flags and components made with defaults.
std::unique_ptr<GameObject> CloneShape(const GameObject* original, CloneMap& map,
                                       std::vector<std::pair<const Component*, Component*>>& pairs) {
    std::unique_ptr<GameObject> copy = GameObject::CreateDetached(original->Name());
    // Must come before the copy is adopted: with no parent and no scene SetActive only stores the
    // flag, but afterwards it would go through World.
    copy->SetActive(original->ActiveSelf());
    copy->SetLayer(original->Layer());
    map[original] = copy.get();
    const auto& components = original->Components();
    for (size_t i = 0; i < components.size(); ++i) {
        const Component* c = components[i].get();
        if (c->IsDestroyed())
            continue;
        // The copy's constructor has already made its Transform, so that one is paired with the
        // original's; cloning it would attach a second.
        Component* made = (i == 0) ? static_cast<Component*>(copy->GetTransform()) : c->CloneShell(*copy);
        map[c] = made;
        pairs.emplace_back(c, made);
    }
    for (int i = 0; i < original->ChildCount(); ++i) {
        const GameObject* child = original->GetChild(i);
        if (child->IsDestroyed())
            continue;
        std::unique_ptr<GameObject> childCopy = CloneShape(child, map, pairs);
        copy->AdoptChild(std::move(childCopy));
    }
    return copy;
}

}  // namespace

std::unique_ptr<GameObject> GameObject::CloneDetached(const GameObject* original) {
    if (!original || original->IsDestroyed())
        return nullptr;
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::unique_ptr<GameObject> copy = CloneShape(original, map, pairs);
    // 2. Field values, with references into the original redirected to the copy.
    CloneContext context(map);
    // By now every copy is in the map, so a reference from the first node to the last one can be
    // redirected. The context is not passed on; it has to stay in scope while the loop runs.
    for (auto& [from, to] : pairs)
        from->CloneFieldsInto(*to);
    return copy;
}

GameObject* GameObject::Instantiate(const GameObject* original, Transform* parent) {
    if (!original || original->IsDestroyed()) {
        Log::System(LogLevel::Error, "Instantiate was given no object");
        return nullptr;
    }
    // Stays open until the function returns, so the SetParent below happens first and the copy
    // wakes under its final parent.
    World::ConstructionScope scope;
    std::unique_ptr<GameObject> copy = CloneDetached(original);
    GameObject* raw = copy.get();
    // 3. Into the world: it wakes up when the construction scope closes.
    World::AddRoot(std::move(copy), World::TargetScene());
    if (parent)
        raw->GetTransform()->SetParent(parent, false);
    return raw;
}

// Accepts objects and components; null and other kinds of Object are ignored.
void GameObject::Destroy(Object* target) {
    if (!target)
        return;
    if (auto* object = dynamic_cast<GameObject*>(target)) {
        World::QueueDestroy(object);
    } else if (auto* component = dynamic_cast<Component*>(target)) {
        World::QueueDestroy(component);
    }
}

void GameObject::DontDestroyOnLoad(GameObject* root) {
    if (root && !root->IsDestroyed())
        World::MoveToKept(root);
}

GameObject* GameObject::Find(const std::string& name) {
    GameObject* found = nullptr;
    ForEachComponentInScenes(false, [&](Component* c) {
        GameObject* o = c->GetGameObject();
        // The walk visits components, so matching only the Transform tests each object once.
        // Returning false ends the walk.
        if (c == o->GetTransform() && o->Name() == name && o->ActiveInHierarchy()) {
            found = o;
            return false;
        }
        return true;
    });
    return found;
}

std::string GameObject::ToString() const {
    return m_name + " (GameObject)";
}

void GameObject::SetActive(bool active) {
    if (!m_scene && !m_parent) {
        m_activeSelf = active;  // a detached template: no lifecycle
        HierarchyChanged();
        return;
    }
    World::SetActive(this, active);
}

// The version starts at 1 and an object's stamp at 0, so the first call always works the answer
// out. Later calls cost one comparison until HierarchyChanged runs, so a change to the active
// state that skips it leaves stale answers here.
bool GameObject::ActiveInHierarchy() const {
    if (m_activeVersion != s_hierarchyVersion) {
        m_activeInHierarchy = WorkOutActiveInHierarchy();
        m_activeVersion = s_hierarchyVersion;
    }
    return m_activeInHierarchy;
}

// The loop stops at the root without testing its flag, so the last line does that. Only roots hold
// a scene, and a detached tree has none, so nothing in it counts as active.
bool GameObject::WorkOutActiveInHierarchy() const {
    const GameObject* o = this;
    for (; o->m_parent; o = o->m_parent) {
        if (!o->m_activeSelf)
            return false;
    }
    return o->m_activeSelf && o->m_scene && o->m_scene->IsLoaded() && !IsDestroyed();
}

// Destroyed children keep their index until they are removed, so callers such as CloneShape test
// for them.
GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= ChildCount())
        return nullptr;
    return m_children[static_cast<size_t>(index)].get();
}

Scene* GameObject::GetScene() const {
    const GameObject* o = this;
    while (o->m_parent)
        o = o->m_parent;
    return o->m_scene;
}

bool GameObject::IsKeptAcrossScenes() const {
    // The first test keeps an object without a scene from matching a null KeptScene.
    return GetScene() && GetScene() == World::KeptScene();
}

Component* GameObject::Attach(std::unique_ptr<Component> component, Component* (*create)(GameObject&),
                              void (*assign)(Component&, const Component&)) {
    Component* raw = component.get();
    raw->m_gameObject = this;
    raw->m_cloneCreate = create;
    raw->m_cloneAssign = assign;
    m_components.push_back(std::move(component));
    // A component added to a destroyed object is destroyed from the start and World is not told of
    // it, yet the caller still gets a usable pointer.
    if (IsDestroyed()) {
        raw->MarkDestroyed();
        return raw;
    }
    World::OnAttached(raw);
    return raw;
}

GameObject* GameObject::CreateChild(const std::string& name) {
    std::unique_ptr<GameObject> child(new GameObject(name));
    GameObject* raw = child.get();
    AdoptChild(std::move(child));
    return raw;
}

// The child must not be null. Its scene link is cleared because it is no longer a root, and World
// hears of it only once it is in the list.
void GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
    GameObject* raw = child.get();
    raw->m_parent = this;
    raw->m_scene = nullptr;
    HierarchyChanged();
    m_children.push_back(std::move(child));
    World::OnAdopted(raw);
}

// A destroyed or filtered-out object drops its whole subtree. Own components come before those of
// the children, which gives GetComponentInChildren its self-first order.
void GameObject::CollectComponents(bool includeInactive, std::vector<Component*>& out) const {
    if (IsDestroyed())
        return;
    if (!includeInactive && !ActiveInHierarchy())
        return;
    for (const auto& c : m_components) {
        if (!c->IsDestroyed())
            out.push_back(c.get());
    }
    for (const auto& child : m_children)
        child->CollectComponents(includeInactive, out);
}

// Lets the templates in the header search the scenes without including World.h.
void ForEachComponentInScenes(bool includeInactive, const std::function<bool(Component*)>& visit) {
    World::ForEachComponent(includeInactive, visit);
}

}  // namespace engine
