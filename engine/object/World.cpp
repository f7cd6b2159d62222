/*
 * Owns the scenes and drives components through their lifecycle. Adding, activating or enabling
 * leads to Wake, which runs Awake and OnEnable and queues Start; RunPendingStarts then makes the
 * component eligible for the update passes. Destruction takes two steps: QueueDestroy marks at
 * once, and ProcessDestroyed later runs the closing callbacks and frees the memory. All methods
 * share one WorldState, whose component lists hold plain pointers, so entries must leave those
 * lists before their components are freed. Callbacks can re-enter these methods, which is why
 * flags are set before calls and queues are swapped out before they are walked.
 */
#include "engine/object/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"

namespace engine {
namespace {

struct WorldState {
    std::vector<std::unique_ptr<Scene>> scenes;
    // Kept apart from scenes, so walks over the open scenes do not meet it and must visit it
    // separately.
    std::unique_ptr<Scene> kept;
    Scene* active = nullptr;
    // Set only while a ConstructionScope names a scene; it takes precedence over active for new
    // roots.
    Scene* target = nullptr;
    int nextHandle = 1;
    // Components in the order they first woke, which is the order of the update passes. Not
    // owning: the objects own their components.
    std::vector<Component*> components;
    std::vector<Component*> pendingStart;
    std::vector<Component*> pendingWake;
    // Counts nested scopes; wake-ups are held back while it is above zero.
    int constructionDepth = 0;
    std::vector<GameObject*> destroyObjects;
    std::vector<Component*> destroyComponents;
};

WorldState& State() {
    return Runtime::Run<WorldState>(Runtime::RunSlot::World);
}

}  // namespace

// Awake (once), then OnEnable when enabled; Start waits for the next frame.
void World::Wake(Component* c) {
    WorldState& s = State();
    // Nothing is checked yet, because the scope's end calls Wake again and tests the state as it
    // is by then.
    if (s.constructionDepth > 0) {
        s.pendingWake.push_back(c);
        return;
    }
    if (c->IsDestroyed() || !c->GetGameObject()->ActiveInHierarchy())
        return;
    if (!c->m_awake) {
        // Set before the call, so a nested Wake from inside Awake cannot run it twice.
        c->m_awake = true;
        s.components.push_back(c);  // the per-frame order: the order of waking up
        c->Awake();
        // Awake may have destroyed the component or deactivated its object. In the second case a
        // later activation skips Awake and goes on with OnEnable.
        if (c->IsDestroyed() || !c->GetGameObject()->ActiveInHierarchy())
            return;
    }
    // m_onEnableCalled pairs the callbacks: OnEnable runs only when it is clear, and OnDisable
    // only when it is set.
    if (c->m_enabled && !c->m_onEnableCalled) {
        c->m_onEnableCalled = true;
        c->OnEnable();
        // Switching off and on again before the first Start adds a second entry; RunPendingStarts
        // skips it through m_started.
        if (!c->m_started)
            s.pendingStart.push_back(c);
    }
}

// Deactivating an object passes true for stopRoutines; disabling only the component passes false,
// so its routines keep running.
void World::Sleep(Component* c, bool stopRoutines) {
    if (c->m_onEnableCalled) {
        c->m_onEnableCalled = false;
        c->OnDisable();
    }
    if (stopRoutines)
        RoutineScheduler::StopAllOf(c);
}

// Applies a change of "active in hierarchy" to an object whose state just changed, and down through
// the children that follow it (a child that is inactive itself stays as it was).
void World::ApplyActivation(GameObject* o, bool active) {
    // Indexed, with the size read on each pass, because the callbacks may add components and a
    // reallocation would invalidate iterators.
    for (size_t i = 0; i < o->Components().size(); ++i) {
        Component* c = o->Components()[i].get();
        if (active) {
            Wake(c);
        } else {
            Sleep(c, true);
        }
    }
    for (int i = 0; i < o->ChildCount(); ++i) {
        GameObject* child = o->GetChild(i);
        if (child->ActiveSelf())
            ApplyActivation(child, active);
    }
}

namespace {

// Visits the parent before its children, depth first.
template <class Fn>
void ForEachInTree(GameObject* o, Fn fn) {
    fn(o);
    for (int i = 0; i < o->ChildCount(); ++i)
        ForEachInTree(o->GetChild(i), fn);
}

}  // namespace

// Picks the scene for new roots: the one under construction, else the active one, else a new scene
// named "Scene".
Scene* World::EnsureScene() {
    WorldState& s = State();
    if (s.target)
        return s.target;
    if (!s.active)
        s.active = World::CreateScene("Scene");
    return s.active;
}

void World::Finalize(Component* c) {
    // A component can be reached twice in one batch: when a child is queued and then its parent,
    // both trees contain it.
    if (c->m_finalized)
        return;
    c->m_finalized = true;
    if (c->m_onEnableCalled) {
        c->m_onEnableCalled = false;
        c->OnDisable();
    }
    // A component that never woke gets no OnDestroy, so each OnDestroy has a matching Awake.
    if (c->m_awake)
        c->OnDestroy();
}

Scene* World::CreateScene(const std::string& name) {
    WorldState& s = State();
    s.scenes.push_back(std::make_unique<Scene>(name, s.nextHandle++));
    Scene* scene = s.scenes.back().get();
    // The first scene becomes active by itself; later ones leave the active scene alone.
    if (!s.active)
        s.active = scene;
    return scene;
}

void World::UnloadScene(Scene* scene) {
    WorldState& s = State();
    if (!scene)
        return;
    scene->m_loaded = false;
    GameObject::HierarchyChanged();
    // Queuing only marks the objects and leaves m_roots unchanged, so the loop may walk it
    // directly.
    for (auto& root : scene->m_roots)
        QueueDestroy(root.get());
    // Must come before the scene is erased: the callbacks still need its objects, and the destroy
    // queue points at them. It carries out everything queued so far, from other scenes too.
    ProcessDestroyed();
    auto it = std::find_if(s.scenes.begin(), s.scenes.end(), [&](auto& p) { return p.get() == scene; });
    if (it != s.scenes.end())
        s.scenes.erase(it);
    // The oldest remaining scene takes over; with none left, the next EnsureScene or CreateScene
    // sets a new one.
    if (s.active == scene)
        s.active = s.scenes.empty() ? nullptr : s.scenes.front().get();
    if (s.target == scene)
        s.target = nullptr;
}

const std::vector<std::unique_ptr<Scene>>& World::Scenes() {
    return State().scenes;
}

Scene* World::KeptScene() {
    WorldState& s = State();
    if (!s.kept)
        s.kept = std::make_unique<Scene>("DontDestroyOnLoad", s.nextHandle++);
    return s.kept.get();
}

Scene* World::ActiveScene() {
    return State().active;
}
void World::SetActiveScene(Scene* scene) {
    State().active = scene;
}
Scene* World::TargetScene() {
    return EnsureScene();
}

void World::AddRoot(std::unique_ptr<GameObject> root, Scene* scene) {
    if (!scene)
        scene = EnsureScene();
    // Taken before the move below empties root. Parent and scene are also set before activation,
    // so Awake already sees the object in place.
    GameObject* raw = root.get();
    raw->m_parent = nullptr;
    raw->m_scene = scene;
    GameObject::HierarchyChanged();
    scene->m_roots.push_back(std::move(root));
    if (raw->ActiveInHierarchy())
        ApplyActivation(raw, true);
}

void World::Reparent(GameObject* object, GameObject* newParent) {
    // Only a repeated non-null parent is a no-op. A root given a null parent goes on and lands at
    // the end of its scene's roots.
    if (object->Parent() == newParent && newParent)
        return;
    // Walks up from the new parent; meeting the object there would mean a cycle, in which it would
    // indirectly own itself.
    for (GameObject* p = newParent; p; p = p->Parent()) {
        if (p == object) {
            Log::System(LogLevel::Error, "Cannot make an object a child of itself or of its own child");
            return;
        }
    }
    Scene* oldScene = object->GetScene();
    if (!oldScene && !object->m_parent) {
        Log::System(LogLevel::Error, "A template root cannot be re-parented; instantiate it instead");
        return;
    }
    // Read before the move and compared after it, so callbacks run only when the move changes
    // whether the object is active.
    bool was = object->ActiveInHierarchy();
    std::vector<std::unique_ptr<GameObject>>* from =
        object->m_parent ? &object->m_parent->m_children : &object->m_scene->m_roots;
    auto it = std::find_if(from->begin(), from->end(), [&](auto& p) { return p.get() == object; });
    // Ownership is taken out first, as erasing a filled slot would delete the object with its
    // whole subtree.
    std::unique_ptr<GameObject> owned = std::move(*it);
    from->erase(it);
    if (newParent) {
        object->m_parent = newParent;
        // Only roots carry a scene pointer; SiblingIndex and SetSiblingIndex use it to choose
        // between the scene's root list and the parent's child list.
        object->m_scene = nullptr;
        newParent->m_children.push_back(std::move(owned));
    } else {
        object->m_parent = nullptr;
        // A child detached from a template tree has no scene to return to, so it goes to the
        // current target scene.
        object->m_scene = oldScene ? oldScene : EnsureScene();
        object->m_scene->m_roots.push_back(std::move(owned));
    }
    GameObject::HierarchyChanged();
    bool now = object->ActiveInHierarchy();
    if (was != now && object->ActiveSelf())
        ApplyActivation(object, now);
}

void World::OnAdopted(GameObject* object) {
    if (object->ActiveInHierarchy())
        ApplyActivation(object, true);
}

// An object with neither parent nor scene, such as a template root, is in no list and reports 0.
int World::SiblingIndex(const GameObject* object) {
    const auto* list = object->m_parent  ? &object->m_parent->m_children
                       : object->m_scene ? &object->m_scene->m_roots
                                         : nullptr;
    if (!list)
        return 0;
    for (size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i].get() == object)
            return static_cast<int>(i);
    }
    return 0;
}

void World::SetSiblingIndex(GameObject* object, int index) {
    auto* list = object->m_parent  ? &object->m_parent->m_children
                 : object->m_scene ? &object->m_scene->m_roots
                                   : nullptr;
    if (!list)
        return;
    auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == object; });
    if (it == list->end())
        return;
    std::unique_ptr<GameObject> owned = std::move(*it);
    list->erase(it);
    // Clamped after the removal, so the index is the final position. With A, B, C, moving A to 2
    // leaves B, C and inserts at the end: B, C, A. An index of 5 gives the same result.
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, std::move(owned));
}

void World::SetActive(GameObject* object, bool active) {
    if (object->m_activeSelf == active)
        return;
    bool was = object->ActiveInHierarchy();
    object->m_activeSelf = active;
    GameObject::HierarchyChanged();
    bool now = object->ActiveInHierarchy();
    // Under an inactive parent both values are false: the flag is stored, and it takes effect when
    // the ancestors become active.
    if (was != now)
        ApplyActivation(object, now);
}

void World::MoveToKept(GameObject* object) {
    GameObject* root = object;
    while (root->m_parent)
        root = root->m_parent;
    if (root != object) {
        Log::System(LogLevel::Warning, "DontDestroyOnLoad only works for root objects; keeping its root");
    }
    Scene* from = root->m_scene;
    Scene* kept = KeptScene();
    // A template root has no scene to leave, and a root that is already kept has nothing to do.
    if (!from || from == kept)
        return;
    auto it =
        std::find_if(from->m_roots.begin(), from->m_roots.end(), [&](auto& p) { return p.get() == root; });
    if (it == from->m_roots.end())
        return;
    std::unique_ptr<GameObject> owned = std::move(*it);
    from->m_roots.erase(it);
    root->m_scene = kept;
    GameObject::HierarchyChanged();
    // Only the owning list changes; no activation is applied, so the move itself triggers no
    // Awake, OnEnable or OnDisable.
    kept->m_roots.push_back(std::move(owned));
}

// Counts inactive objects and those in the kept scene, but not the ones marked for destruction and
// still in memory.
int World::LiveObjectCount() {
    int n = 0;
    auto count = [&](Scene* scene) {
        for (auto& root : scene->m_roots) {
            ForEachInTree(root.get(), [&](GameObject* o) { n += o->IsDestroyed() ? 0 : 1; });
        }
    };
    for (auto& scene : State().scenes)
        count(scene.get());
    if (State().kept)
        count(State().kept.get());
    return n;
}

void World::OnAttached(Component* component) {
    if (component->GetGameObject()->ActiveInHierarchy())
        Wake(component);
}

void World::SetEnabled(Component* c, bool enabled) {
    if (c->m_enabled == enabled)
        return;
    // Stored even when the object is inactive, because Wake reads it on a later activation.
    c->m_enabled = enabled;
    if (c->IsDestroyed() || !c->GetGameObject()->ActiveInHierarchy())
        return;
    if (enabled) {
        Wake(c);
    } else {
        Sleep(c, false);
    }
}

void World::QueueDestroy(GameObject* object) {
    if (!object || object->IsDestroyed())
        return;
    // The whole tree is marked at once, so IsDestroyed holds for the rest of the frame, while
    // callbacks and freeing wait for ProcessDestroyed. Only the top object is queued, since
    // freeing it takes the children along.
    ForEachInTree(object, [](GameObject* o) {
        o->m_destroyQueued = true;
        o->MarkDestroyed();
        for (auto& c : o->m_components) {
            c->MarkDestroyed();
            RoutineScheduler::StopAllOf(c.get());
        }
    });
    GameObject::HierarchyChanged();
    State().destroyObjects.push_back(object);
}

// Objects freed while the world's state goes (at exit) or after it went find none: nothing to forget.
void World::ForgetQueued(Component* component) {
    WorldState* s = Runtime::FindRun<WorldState>(Runtime::RunSlot::World);
    if (!s)
        return;
    auto& queue = s->destroyComponents;
    queue.erase(std::remove(queue.begin(), queue.end(), component), queue.end());
}

void World::ForgetQueued(GameObject* object) {
    WorldState* s = Runtime::FindRun<WorldState>(Runtime::RunSlot::World);
    if (!s)
        return;
    auto& queue = s->destroyObjects;
    queue.erase(std::remove(queue.begin(), queue.end(), object), queue.end());
}

void World::QueueDestroy(Component* component) {
    if (!component || component->IsDestroyed())
        return;
    // Hierarchy and pose calls reach parents and children through their transforms, so an object
    // must keep its own for as long as it lives.
    if (dynamic_cast<Transform*>(component)) {
        Log::System(LogLevel::Error, "A Transform cannot be destroyed; destroy its object instead");
        return;
    }
    component->MarkDestroyed();
    RoutineScheduler::StopAllOf(component);
    State().destroyComponents.push_back(component);
}

World::ConstructionScope::ConstructionScope(Scene* target) : m_previousTarget(State().target) {
    WorldState& s = State();
    s.constructionDepth += 1;
    // A null target keeps the scene of the enclosing scope, if there is one.
    if (target)
        s.target = target;
}

World::ConstructionScope::~ConstructionScope() {
    WorldState& s = State();
    // Restored before the wake-ups below, so roots created in Awake no longer go to this scope's
    // scene by way of the target.
    s.target = m_previousTarget;
    s.constructionDepth -= 1;
    // Only the outermost scope releases the wake-ups; an inner one ends while the tree around it
    // is still being built.
    if (s.constructionDepth > 0)
        return;
    while (!s.pendingWake.empty()) {
        std::vector<Component*> wake;
        // Swapped out because an Awake may open a scope of its own, which fills and drains the
        // same list during this loop.
        wake.swap(s.pendingWake);
        for (Component* c : wake)
            Wake(c);
    }
}

void World::RunPendingStarts() {
    WorldState& s = State();
    std::vector<Component*> starting;
    // Components that wake during a Start land in the emptied list and wait for the next call.
    starting.swap(s.pendingStart);
    for (Component* c : starting) {
        // A component disabled before its Start is dropped here; Wake queues it again when it is
        // re-enabled, as m_started is still false.
        if (c->IsDestroyed() || c->m_started || !c->IsActiveAndEnabled())
            continue;
        c->m_started = true;
        c->Start();
    }
}

namespace {

template <class Step>
void ForEachUpdatable(Step step) {
    auto& all = State().components;
    // The count is fixed up front, so components woken by a step are appended but not visited in
    // this pass. Indexing survives the reallocation this may cause. A step must not run
    // ProcessDestroyed, which would shorten the list below n.
    const size_t n = all.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = all[i];
        if (c->IsDestroyed() || !c->HasStarted() || !c->IsActiveAndEnabled())
            continue;
        step(c);
    }
}

}  // namespace

void World::FixedUpdateAll() {
    ForEachUpdatable([](Component* c) { c->FixedUpdate(); });
}
void World::UpdateAll() {
    ForEachUpdatable([](Component* c) { c->Update(); });
}
void World::LateUpdateAll() {
    ForEachUpdatable([](Component* c) { c->LateUpdate(); });
}

void World::ProcessDestroyed() {
    WorldState& s = State();
    // OnDisable and OnDestroy may queue more destruction, which goes into the emptied queues and
    // is handled by another round.
    while (!s.destroyObjects.empty() || !s.destroyComponents.empty()) {
        std::vector<GameObject*> objects;
        std::vector<Component*> components;
        objects.swap(s.destroyObjects);
        components.swap(s.destroyComponents);

        // 1. Disable and destroy steps, while everything is still in memory.
        for (GameObject* o : objects) {
            ForEachInTree(o, [](GameObject* x) {
                for (size_t i = 0; i < x->m_components.size(); ++i)
                    Finalize(x->m_components[i].get());
            });
        }
        for (Component* c : components) {
            // If its object is going too, the tree walk over that object finalises the component
            // instead.
            if (!c->GetGameObject()->m_destroyQueued)
                Finalize(c);
        }

        // 2. Forget them in every list of the world.
        auto gone = [](Component* c) { return c->IsDestroyed(); };
        // Tests the mark, not this batch, so components queued by the callbacks just run leave the
        // lists now and are finalised in the next round.
        s.components.erase(std::remove_if(s.components.begin(), s.components.end(), gone),
                           s.components.end());
        s.pendingStart.erase(std::remove_if(s.pendingStart.begin(), s.pendingStart.end(), gone),
                             s.pendingStart.end());
        s.pendingWake.erase(std::remove_if(s.pendingWake.begin(), s.pendingWake.end(), gone),
                            s.pendingWake.end());

        // 3. Free them. An object under a destroyed parent goes with its parent.
        std::vector<std::unique_ptr<GameObject>> freed;
        // Both vectors hold what is removed until the round ends, so the loops below can still
        // read owners and parents. Being declared last, the components are destroyed before the
        // objects.
        std::vector<std::unique_ptr<Component>> freedComponents;
        for (Component* c : components) {
            GameObject* owner = c->GetGameObject();
            if (owner->m_destroyQueued)
                continue;
            auto& list = owner->m_components;
            auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
            if (it != list.end()) {
                freedComponents.push_back(std::move(*it));
                list.erase(it);
            }
        }
        for (GameObject* o : objects) {
            // When a child and its parent are both queued, only the parent is unlinked, and the
            // child stays in its list.
            if (o->m_parent && o->m_parent->m_destroyQueued)
                continue;
            auto* list = o->m_parent ? &o->m_parent->m_children : o->m_scene ? &o->m_scene->m_roots : nullptr;
            if (!list)
                continue;  // a template tree: its owner frees it
            auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == o; });
            if (it != list->end()) {
                freed.push_back(std::move(*it));
                list->erase(it);
            }
        }
    }
}

void World::Reset() {
    WorldState& s = State();
    for (auto& scene : s.scenes) {
        for (auto& root : scene->m_roots)
            QueueDestroy(root.get());
    }
    if (s.kept) {
        for (auto& root : s.kept->m_roots)
            QueueDestroy(root.get());
    }
    // Runs the closing callbacks while the scenes still exist; only then are the scenes and lists
    // cleared. nextHandle is not reset, so handles are not reused.
    ProcessDestroyed();
    RoutineScheduler::Clear();
    s.scenes.clear();
    s.kept.reset();
    s.active = nullptr;
    s.target = nullptr;
    s.components.clear();
    s.pendingStart.clear();
    s.pendingWake.clear();
    s.constructionDepth = 0;
}

// Visits each object's components before its children, open scenes first and kept objects last,
// until visit returns false. Disabled components are passed too; visit has to filter them if
// needed.
void World::ForEachComponent(bool includeInactive, const std::function<bool(Component*)>& visit) {
    bool go = true;
    std::function<void(GameObject*)> walk = [&](GameObject* o) {
        if (!go || o->IsDestroyed())
            return;
        // Testing the object's own flag is enough: the walk starts at the roots, so an inactive
        // ancestor has already cut off its whole subtree.
        if (!includeInactive && !o->ActiveSelf())
            return;
        for (size_t i = 0; go && i < o->m_components.size(); ++i) {
            Component* c = o->m_components[i].get();
            if (!c->IsDestroyed())
                go = visit(c);
        }
        for (int i = 0; go && i < o->ChildCount(); ++i)
            walk(o->GetChild(i));
    };
    auto walkScene = [&](Scene* scene) {
        for (size_t i = 0; go && i < scene->m_roots.size(); ++i)
            walk(scene->m_roots[i].get());
    };
    for (size_t i = 0; go && i < State().scenes.size(); ++i)
        walkScene(State().scenes[i].get());
    if (go && State().kept)
        walkScene(State().kept.get());
}

}  // namespace engine
