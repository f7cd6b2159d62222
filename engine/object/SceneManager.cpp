/*
 * Turns scene names into open scenes, using process-wide tables of readers, which deliver a holder
 * object with the roots as its children, and builders, which fill an empty scene. LoadScene and
 * LoadSceneAsync only queue an operation; ProcessRequests advances the queue, runs LoadSceneNow
 * for what is ready and marks it done. The queue is state of the run, while registrations outlast
 * it. The list of open scenes and the active one are kept by World.
 */
#include "engine/object/SceneManager.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"

namespace engine {
namespace {

// The registered scenes stay for the whole program.
struct SceneRegistry {
    std::map<std::string, SceneManager::Builder> builders;
    std::map<std::string, SceneManager::Reader> readers;
};

// The loads a run asked for.
struct SceneManagerState {
    std::vector<std::shared_ptr<AsyncOperation>> requests;
};

SceneRegistry& Registry() {
    return Runtime::Process<SceneRegistry>(Runtime::ProcessSlot::Scenes);
}

SceneManagerState& State() {
    return Runtime::Run<SceneManagerState>(Runtime::RunSlot::SceneRequests);
}

// Async loads take a couple of frames to reach 0.9, as a real load would.
constexpr float kAsyncStep = 0.45f;

}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) {
    Registry().builders[name] = std::move(builder);
}

void SceneManager::RegisterReader(const std::string& name, Reader reader) {
    Registry().readers[name] = std::move(reader);
}

bool SceneManager::IsRegistered(const std::string& name) {
    return Registry().builders.count(name) != 0 || Registry().readers.count(name) != 0;
}

std::vector<std::string> SceneManager::RegisteredNames() {
    // A set, so a name with both a reader and a builder appears once, and the names come out
    // sorted.
    std::set<std::string> names;
    for (auto& [name, builder] : Registry().builders)
        names.insert(name);
    for (auto& [name, reader] : Registry().readers)
        names.insert(name);
    return std::vector<std::string>(names.begin(), names.end());
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->m_name = name;
    op->m_mode = mode;
    op->m_async = true;
    if (!IsRegistered(name)) {
        Log::System(LogLevel::Error, "Scene '" + name + "' couldn't be loaded because it is not registered");
        // Marked done though nothing opens, so a caller that waits for the operation does not wait
        // for good.
        op->m_done = true;
        return op;
    }
    State().requests.push_back(op);
    return op;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    auto op = LoadSceneAsync(name, mode);
    // The queue shares this operation, so clearing the flag after queuing still counts: the next
    // ProcessRequests loads it without the progress steps. Nothing is open yet when this returns.
    op->m_async = false;
}

namespace {

// Closes the open scenes that a single-mode load replaces, and opens the new one.
Scene* OpenScene(const std::string& name, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        // Everything not kept across scene changes goes first.
        auto scenes = std::vector<Scene*>();
        // Pointers are collected first, since unloading may change the list being walked.
        for (auto& s : World::Scenes())
            scenes.push_back(s.get());
        for (Scene* s : scenes)
            World::UnloadScene(s);
    }
    Scene* scene = World::CreateScene(name);
    // An additive load leaves the active scene as it was.
    if (mode == LoadSceneMode::Single)
        World::SetActiveScene(scene);
    return scene;
}

}  // namespace

Scene* SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    // A reader wins over a builder registered under the same name.
    if (auto reader = Registry().readers.find(name); reader != Registry().readers.end()) {
        // Read first: a refused file opens nothing and closes nothing.
        std::string error;
        // A copy, so the function stays whole if the reader registers another one under this name.
        Reader read = reader->second;
        std::unique_ptr<GameObject> holder = read(error);
        if (!holder) {
            Log::System(LogLevel::Error, "Scene '" + name + "' couldn't be loaded: " + error);
            return nullptr;
        }
        Scene* scene = OpenScene(name, mode);
        World::ConstructionScope scope(scene);
        // Takes child 0 each time because detaching shortens the list: three children need three
        // turns. Every root must leave the holder, which is destroyed on return with whatever it
        // still has.
        while (holder->ChildCount() > 0)
            holder->GetChild(0)->GetTransform()->SetParent(nullptr, false);
        return scene;
    }
    auto it = Registry().builders.find(name);
    if (it == Registry().builders.end()) {
        Log::System(LogLevel::Error, "Scene '" + name + "' couldn't be loaded because it is not registered");
        return nullptr;
    }
    Builder builder = it->second;  // a builder may register scenes itself
    Scene* scene = OpenScene(name, mode);
    {
        // The inner block ends the scope before the scene is handed back.
        World::ConstructionScope scope(scene);
        builder(*scene);
    }
    return scene;
}

void SceneManager::UnloadScene(const std::string& name) {
    // With several open scenes of this name, one call unloads just the first.
    if (Scene* scene = GetSceneByName(name))
        World::UnloadScene(scene);
}

Scene* SceneManager::GetActiveScene() {
    return World::ActiveScene();
}
void SceneManager::SetActiveScene(Scene* scene) {
    World::SetActiveScene(scene);
}
int SceneManager::SceneCount() {
    return static_cast<int>(World::Scenes().size());
}

Scene* SceneManager::GetSceneAt(int index) {
    const auto& scenes = World::Scenes();
    if (index < 0 || index >= static_cast<int>(scenes.size()))
        return nullptr;
    return scenes[static_cast<size_t>(index)].get();
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    // Additive loads can open a name twice; the first in World's order is returned.
    for (auto& s : World::Scenes()) {
        if (s->Name() == name)
            return s.get();
    }
    return nullptr;
}

void SceneManager::ProcessRequests() {
    auto& requests = State().requests;
    std::vector<std::shared_ptr<AsyncOperation>> current;
    // Empties the queue before the loop, so loads requested by a builder go into the queue and not
    // into the list being walked.
    current.swap(requests);
    std::vector<std::shared_ptr<AsyncOperation>> waiting;
    for (auto& op : current) {
        // From 0 an async load shows 0.45 after one call and 0.9 after two, and may activate in
        // that second call. Without m_allowActivation it stays at 0.9 and is queued again.
        if (op->m_async && op->m_progress < 0.9f) {
            op->m_progress = std::min(0.9f, op->m_progress + kAsyncStep);
        }
        bool ready = !op->m_async || (op->m_progress >= 0.9f && op->m_allowActivation);
        if (!ready) {
            waiting.push_back(op);
            continue;
        }
        LoadSceneNow(op->m_name, op->m_mode);
        // Set even when LoadSceneNow returned null, so a failed load also ends for its waiters and
        // is not tried again.
        op->m_progress = 1.0f;
        op->m_done = true;
    }
    // Requests made while building scenes wait for the next frame.
    waiting.insert(waiting.end(), requests.begin(), requests.end());
    // Older requests that still wait stay ahead of the new ones.
    requests.swap(waiting);
}

bool SceneManager::HasPendingRequests() {
    return !State().requests.empty();
}

void SceneManager::Reset() {
    // Dropped operations are neither loaded nor marked done.
    State().requests.clear();
}

}  // namespace engine
