#include "engine/runtime/Engine.h"

#include <map>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/object/Routine.h"
#include "engine/object/SceneManager.h"
#include "engine/object/World.h"

namespace engine {
namespace {

struct Hook {
    FramePhase phase;
    std::function<void()> fn;
};

struct EngineState {
    std::map<int, Hook> hooks;
    std::map<int, std::function<void()>> resetListeners;
    int nextId = 1;
    float fixedAccumulator = 0.0f;
};

EngineState& State() {
    static EngineState state;
    return state;
}

void RunHooks(FramePhase phase) {
    // Copy: a hook may add or remove hooks.
    auto hooks = State().hooks;
    for (auto& [id, hook] : hooks) {
        if (hook.phase == phase)
            hook.fn();
    }
}

}  // namespace

void Engine::Reset(uint32_t seed) {
    World::Reset();
    SceneManager::Reset();
    RoutineScheduler::Clear();
    Time::Reset();
    Input::Reset();
    Random::InitState(seed);
    State().fixedAccumulator = 0.0f;
    auto listeners = State().resetListeners;
    for (auto& [id, listener] : listeners)
        listener();
}

void Engine::Step(double realDeltaSeconds) {
    EngineState& s = State();
    Input::BeginFrame();
    Time::BeginFrame(realDeltaSeconds);
    RunHooks(FramePhase::BeginFrame);

    World::RunPendingStarts();

    s.fixedAccumulator += Time::DeltaTime();
    while (s.fixedAccumulator >= Time::kFixedDeltaTime) {
        s.fixedAccumulator -= Time::kFixedDeltaTime;
        RunHooks(FramePhase::FixedStep);
        World::FixedUpdateAll();
    }

    World::UpdateAll();
    RoutineScheduler::ResumeFrameWaits();
    World::LateUpdateAll();
    RunHooks(FramePhase::Render);
    RoutineScheduler::ResumeEndOfFrameWaits();
    RunHooks(FramePhase::EndFrame);
    World::ProcessDestroyed();
    SceneManager::ProcessRequests();
}

int Engine::AddHook(FramePhase phase, std::function<void()> hook) {
    int id = State().nextId++;
    State().hooks.emplace(id, Hook{phase, std::move(hook)});
    return id;
}

void Engine::RemoveHook(int id) {
    State().hooks.erase(id);
    State().resetListeners.erase(id);
}

int Engine::AddResetListener(std::function<void()> listener) {
    int id = State().nextId++;
    State().resetListeners.emplace(id, std::move(listener));
    return id;
}

}  // namespace engine
