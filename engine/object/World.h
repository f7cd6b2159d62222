#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Scene;

// The open scenes, every live component in creation order, and the lifecycle bookkeeping behind
// GameObject and Component. Engine code only; the game talks to GameObject, Component and SceneManager.
class World {
  public:
    // Scenes.
    static Scene* CreateScene(const std::string& name);
    static void UnloadScene(Scene* scene);
    static const std::vector<std::unique_ptr<Scene>>& Scenes();
    static Scene* KeptScene();
    static Scene* ActiveScene();
    static void SetActiveScene(Scene* scene);
    // New root objects go to this scene while it is being built.
    static Scene* TargetScene();

    // Objects.
    static void AddRoot(std::unique_ptr<GameObject> root, Scene* scene);
    static void Reparent(GameObject* object, GameObject* newParent);
    // A tree just placed under a parent wakes up if it is now active.
    static void OnAdopted(GameObject* object);
    static int SiblingIndex(const GameObject* object);
    static void SetSiblingIndex(GameObject* object, int index);
    static void SetActive(GameObject* object, bool active);
    static void MoveToKept(GameObject* root);
    static int LiveObjectCount();

    // Components.
    static void OnAttached(Component* component);
    static void SetEnabled(Component* component, bool enabled);
    static void QueueDestroy(GameObject* object);
    static void QueueDestroy(Component* component);
    // A queued object or component freed before the end of the frame (the tree of a template, owned
    // by its creator) leaves the queue, so the end of the frame does not reach freed memory.
    static void ForgetQueued(GameObject* object);
    static void ForgetQueued(Component* component);

    // While a construction scope is open (scene builders, cloning), wake-ups wait for its end, so
    // that every object of the tree exists and every field is set before the first Awake.
    class ConstructionScope {
      public:
        explicit ConstructionScope(Scene* target = nullptr);
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

      private:
        Scene* m_previousTarget;
    };

    // Frame steps.
    static void RunPendingStarts();
    static void FixedUpdateAll();
    static void UpdateAll();
    static void LateUpdateAll();
    static void ProcessDestroyed();

    // Destroys everything (tests, shutdown).
    static void Reset();

    static void ForEachComponent(bool includeInactive, const std::function<bool(Component*)>& visit);

  private:
    static void Wake(Component* c);
    static void Sleep(Component* c, bool stopRoutines);
    static void ApplyActivation(GameObject* o, bool active);
    static void Finalize(Component* c);
    static Scene* EnsureScene();
};

}  // namespace engine
