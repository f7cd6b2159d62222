#include "engine/runtime/Engine.h"

#include <map>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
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

// Hooks and listeners are made once by their subsystems and last the whole program.
struct EngineHooks {
    std::map<int, Hook> hooks;
    std::map<int, std::function<void()>> resetListeners;
    int nextId = 1;
};

struct EngineState {
    float fixedAccumulator = 0.0f;
};

EngineHooks& Hooks() {
    return Runtime::Process<EngineHooks>(Runtime::ProcessSlot::Engine);
}

EngineState& State() {
    return Runtime::Run<EngineState>(Runtime::RunSlot::Engine);
}

void RunHooks(FramePhase phase) {
    // Copy: a hook may add or remove hooks.
    auto hooks = Hooks().hooks;
    for (auto& [id, hook] : hooks) {
        if (hook.phase == phase)
            hook.fn();
    }
}

}  // namespace

void Engine::Reset(uint32_t seed) {
    // 1. The run's objects go while everything they use is still there: their disable and destroy
    //    steps run, and every routine stops.
    World::Reset();
    // 2. The rest of the run's state goes with it, and a fresh run starts.
    Runtime::StartNewRun();
    Random::InitState(seed);
    // 3. Subsystems with per-run state outside the runtime drop it.
    auto listeners = Hooks().resetListeners;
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
    int id = Hooks().nextId++;
    Hooks().hooks.emplace(id, Hook{phase, std::move(hook)});
    return id;
}

void Engine::RemoveHook(int id) {
    Hooks().hooks.erase(id);
    Hooks().resetListeners.erase(id);
}

int Engine::AddResetListener(std::function<void()> listener) {
    int id = Hooks().nextId++;
    Hooks().resetListeners.emplace(id, std::move(listener));
    return id;
}

}  // namespace engine
