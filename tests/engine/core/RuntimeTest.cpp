/*
 * Checks which engine state belongs to one run and is wiped by a reset, and which belongs to the
 * process and stays. A table pairs an action that leaves something behind with a check that finds
 * it, and the reset tests go through that table. Further tests cover the random seed, the teardown
 * order of live objects and the slot container that holds per-run state. Process state changed
 * here must be put back by hand, because a reset does not undo it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/object/Routine.h"
#include "engine/object/SceneManager.h"
#include "engine/object/World.h"
#include "engine/render/Capture.h"
#include "engine/render/Light.h"
#include "tests/engine/core/CoreFixture.h"

using namespace engine;

namespace {

// Never finishes by itself, and it is started below with no owner, so no object's end can stop it
// either.
Routine Forever() {
    for (;;)
        co_await NextFrame();
}

// What one subsystem leaves behind in a run, and whether the run after a reset still has it.
struct RunCase {
    const char* name;
    // Must run before stillThere in the same run. The check may itself step the engine, so it is
    // not always a plain read.
    std::function<void()> leave;
    std::function<bool()> stillThere;
};

std::vector<RunCase> RunCases() {
    return {
        {"an object", [] { GameObject::Create("left over"); }, [] { return World::LiveObjectCount() > 0; }},
        {"a routine", [] { RoutineScheduler::Start(nullptr, Forever()); },
         [] { return RoutineScheduler::ActiveCount() > 0; }},
        {"a queued tap",
         [] {
             // Press and release are both queued before a single step, and that step must still
             // report the button as pressed down. After a reset the queue is empty, so the same
             // step reports nothing.
             Input::QueueEvent({InputEvent::Type::PointerDown, 0, 10.0f, 20.0f});
             Input::QueueEvent({InputEvent::Type::PointerUp, 0, 10.0f, 20.0f});
         },
         [] {
             Engine::Step(1.0 / 60.0);
             return Input::GetMouseButtonDown(0);
         }},
        {"a held key",
         [] {
             // The step inside the action moves the event out of the queue and into the held-key
             // state, so this case tests the latter and the tap case above tests the queue.
             Input::QueueEvent({InputEvent::Type::KeyDown, 0, 0.0f, 0.0f, KeyCode::Escape});
             Engine::Step(1.0 / 60.0);
         },
         [] { return Input::GetKey(KeyCode::Escape); }},
        {"elapsed time", [] { Engine::Step(0.5); },
         [] { return Time::TimeSinceStartAsDouble() > 0.0 || Time::FrameCount() > 0; }},
        {"a time scale", [] { Time::SetTimeScale(0.25f); }, [] { return Time::TimeScale() != 1.0f; }},
        {"a pending screenshot", [] { Capture::RequestPNG("never.png"); },
         [] { return Capture::PendingRequests() > 0; }},
        {"a scene load",
         [] {
             // An unregistered name would be refused and leave no pending request, so the scene is
             // registered first, even though it builds nothing.
             SceneManager::Register("RuntimeTestScene", [](Scene&) {});
             SceneManager::LoadSceneAsync("RuntimeTestScene");
         },
         [] { return SceneManager::HasPendingRequests(); }},
        {"the ambient light", [] { RenderSettings::SetAmbientSkyColor(Vec4(1.0f, 0.0f, 0.0f, 1.0f)); },
         [] { return RenderSettings::AmbientSkyColor() == Vec4(1.0f, 0.0f, 0.0f, 1.0f); }},
        {"an opened address", [] { Application::OpenURL("https://example.com/store"); },
         [] { return !Application::OpenedUrls().empty(); }},
        {"a quit request", [] { Application::Quit(); }, [] { return Application::QuitRequested(); }},
        {"a frame-rate target", [] { Application::SetTargetFrameRate(30); },
         [] { return Application::TargetFrameRate() != 60; }},
        {"a layer's own run state", [] { Runtime::RunOf<std::vector<int>>().push_back(1); },
         [] { return !Runtime::RunOf<std::vector<int>>().empty(); }},
    };
}

class RuntimeTest : public enginetest::CoreTest {};

TEST_F(RuntimeTest, AResetLeavesNothingOfTheRunBefore) {
    // This first pass proves that each check can see its own leftovers. Without it, a check that
    // always answered false would pass the second loop unnoticed.
    for (const RunCase& c : RunCases()) {
        c.leave();
        EXPECT_TRUE(c.stillThere()) << c.name << ": the check does not see it even in its own run";
        Engine::Reset(1);
    }
    for (const RunCase& c : RunCases()) {
        c.leave();
        Engine::Reset(1);
        EXPECT_FALSE(c.stillThere()) << c.name << " outlived the reset";
        // Some checks step the engine, which moves time on, so another reset gives the next case a
        // clean start.
        Engine::Reset(1);
    }
}

TEST_F(RuntimeTest, TheRandomStreamStartsAgainFromTheSeed) {
    Engine::Reset(5);
    const uint32_t first = Random::NextUInt();
    // The second draw moves the stream further on, so a reset that merely left the stream where it
    // was would not give the first number again.
    Random::NextUInt();
    Engine::Reset(5);
    EXPECT_EQ(Random::NextUInt(), first);
}

// State made once for the program stays: registrations, hooks, the settings' overrides, the log, the
// screen size and the data directory.
TEST_F(RuntimeTest, ProcessStateOutlivesAReset) {
    // The values set here differ from what the checks would otherwise give: the setting is 2
    // against a default of 1, and the screen is 400 by 300 rather than the 720 by 1280 put back at
    // the end.
    SceneManager::Register("RuntimeTestKept", [](Scene&) {});
    Settings::Override("renderSamples", "2");
    Screen::SetSize(400, 300);
    const auto dataPath = Application::PersistentDataPath();
    Application::SetPersistentDataPath(dataPath / "runtime-test");
    int hookRuns = 0;
    // The hook holds a reference to a local counter, so it must be removed before this test
    // returns or a later step would write to a dead variable.
    const int hook = Engine::AddHook(FramePhase::BeginFrame, [&] { ++hookRuns; });
    LogCapture log;
    Log::SetEnabled(false);

    Engine::Reset(1);
    Engine::Step(1.0 / 60.0);

    EXPECT_TRUE(SceneManager::IsRegistered("RuntimeTestKept"));
    EXPECT_EQ(Settings::GetInt("renderSamples", 1), 2);
    EXPECT_EQ(Screen::Width(), 400);
    EXPECT_EQ(Screen::Height(), 300);
    EXPECT_EQ(Application::PersistentDataPath(), dataPath / "runtime-test");
    EXPECT_EQ(hookRuns, 1);
    EXPECT_FALSE(Log::IsEnabled());
    // Logging is still switched off at this point, so the capture also shows that System messages
    // reach its sink regardless of that switch.
    Log::System(LogLevel::Info, "after the reset");
    EXPECT_TRUE(log.Contains("after the reset")) << "the capture's sink outlives the reset";

    // Everything from here on restores what a reset leaves alone, so that later tests in the same
    // process do not inherit it.
    Log::SetEnabled(true);
    Engine::RemoveHook(hook);
    Application::SetPersistentDataPath(dataPath);
    Screen::SetSize(720, 1280);
    Settings::ClearOverrides();
}

// The run's objects go first, while everything they use is still there.
TEST_F(RuntimeTest, ObjectsGoWhileTheirRunIsStillThere) {
    struct Watcher : Component {
        std::vector<std::string>* seen = nullptr;
        void OnDestroy() override {
            seen->push_back("frame " + std::to_string(Time::FrameCount()));
            seen->push_back(Input::GetKey(KeyCode::Escape) ? "key held" : "key up");
        }
    };
    std::vector<std::string> seen;
    GameObject::Create("watcher")->AddComponent<Watcher>()->seen = &seen;
    Input::QueueEvent({InputEvent::Type::KeyDown, 0, 0.0f, 0.0f, KeyCode::Escape});
    // The first of these frames takes the key event from the queue, and the key stays held to the
    // third.
    Frames(3);
    Engine::Reset(1);
    // OnDestroy ran inside the reset while the frame count was still 3 and the key still down;
    // only afterwards did the count return to 0.
    EXPECT_EQ(seen, (std::vector<std::string>{"frame 3", "key held"}));
    EXPECT_EQ(Time::FrameCount(), 0);
}

// Records the order in which states of its kind go.
struct Noted {
    // Static because the entries are read after the objects that wrote them have been destroyed.
    // It also outlives the test, which therefore clears it first.
    static inline std::vector<int> gone;
    int id = -1;
    ~Noted() {
        // An object that was never given an id leaves no entry.
        if (id >= 0)
            gone.push_back(id);
    }
};

// A state that reaches a slot torn down before it and so makes it again.
struct Reaching {
    RuntimeSlots* slots = nullptr;
    ~Reaching() {
        // Get creates a missing slot on demand, so calling it during teardown puts a new object
        // into slot 3 after that slot was already emptied.
        if (slots)
            slots->Get<Noted>(3).id = 30;
    }
};

TEST(RuntimeSlotsTest, SlotsGoInReverseOfTheirOrderAndOneMadeAgainGoesToo) {
    Noted::gone.clear();
    {
        RuntimeSlots slots(4);
        // Filled in the order 2, 0, 3, 1 so that slot order and creation order differ.
        slots.Get<Noted>(2).id = 2;
        slots.Get<Noted>(0).id = 0;
        slots.Get<Noted>(3).id = 3;
        slots.Get<Reaching>(1).slots = &slots;
        EXPECT_EQ(slots.Find<Noted>(2)->id, 2);
        slots.TearDown();
        EXPECT_TRUE(slots.Empty());
        // Find gives null for an empty slot instead of making it, so looking does not disturb the
        // result.
        EXPECT_EQ(slots.Find<Noted>(3), nullptr);
    }
    // Slots go by number, highest first: 3, then 2, then 1, whose destructor makes slot 3 again
    // with id 30, then 0. A further round removes the new one, so 30 comes last. Reverse creation
    // order would have put 0 before 2.
    EXPECT_EQ(Noted::gone, (std::vector<int>{3, 2, 0, 30}));
}

}  // namespace
