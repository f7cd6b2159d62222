/*
 * Checks at which point of a frame a waiting routine resumes, and what ends one early. A test
 * component writes every step of its routines and its own per-frame methods into one journal,
 * stamped with the frame number. The tests start routines on it, advance whole frames and compare
 * the journal or the state of the returned handle.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/object/Routine.h"
#include "tests/engine/core/CoreFixture.h"

using namespace engine;
using Journal = std::vector<std::string>;

namespace {

// Runs the routine it is given and notes the frame at each step, alongside its own per-frame steps.
class Runner : public Component {
  public:
    Journal journal;
    bool flag = false;

    // Entries read like "tick@2", so one comparison covers both the order of steps and the frame
    // they ran in.
    void Note(const std::string& what) { journal.push_back(what + "@" + std::to_string(Time::FrameCount())); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("Late"); }

    // Passes through three kinds of wait in turn; the condition is a lambda holding this, so it
    // reads the current flag at each check and the component must outlive the wait.
    Routine Waits() {
        Note("begin");
        co_await NextFrame();
        Note("next");
        co_await EndOfFrame();
        Note("eof");
        co_await WaitUntil([this] { return flag; });
        Note("flag");
    }

    Routine Seconds(float s) {
        co_await WaitForSeconds(s);
        Note("seconds");
    }

    Routine Inner() {
        Note("inner");
        co_await NextFrame();
        Note("inner-done");
    }
    // Awaiting another routine runs it to its end first, and the outer one goes on in the same
    // frame in which the inner one finishes.
    Routine Outer() {
        co_await Inner();
        Note("outer-done");
    }
    Routine Forever() {
        for (;;) {
            co_await NextFrame();
            Note("tick");
        }
    }
};

Runner* MakeRunner() {
    return GameObject::Create("runner")->AddComponent<Runner>();
}

bool Has(const Journal& j, const std::string& entry) {
    return std::find(j.begin(), j.end(), entry) != j.end();
}

}  // namespace

class Routines : public enginetest::CoreTest {};

TEST_F(Routines, WaitsResumeAtTheirPointOfTheFrame) {
    // The first frame runs before the routine starts and its entries are cleared, so the journal
    // below opens with "begin@1".
    Runner* r = MakeRunner();
    Frames(1);
    r->journal.clear();
    r->StartCoroutine(r->Waits());  // frame 1 is over: runs at once to its first wait
    Frames(3);
    r->flag = true;
    Frames(1);
    // NextFrame and WaitUntil resume between Update and LateUpdate, EndOfFrame after LateUpdate.
    // The flag is set after frame 4, so the check in frame 5 is the first to see it.
    EXPECT_EQ(r->journal, (Journal{"begin@1", "Update@2", "next@2", "Late@2", "eof@2", "Update@3", "Late@3",
                                   "Update@4", "Late@4", "Update@5", "flag@5", "Late@5"}));
}

TEST_F(Routines, SecondsAreScaledAndTimeScaleZeroHolds) {
    Runner* r = MakeRunner();
    auto resumed = [r] {
        // Only the start of the entry is matched, since the frame number after it is not what is
        // tested.
        return std::any_of(r->journal.begin(), r->journal.end(),
                           [](const std::string& e) { return e.rfind("seconds", 0) == 0; });
    };
    Time::SetTimeScale(0.0f);
    r->StartCoroutine(r->Seconds(0.25f));
    Frames(100);
    EXPECT_FALSE(resumed()) << "no scaled time passed";
    Time::SetTimeScale(1.0f);
    // 14 frames give about 0.233 s and the 16 reached below about 0.267 s. Exactly 15 would land
    // on the limit, where rounding of the summed steps could tip the result either way.
    Frames(14);
    EXPECT_FALSE(resumed()) << "0.25 s at 1/60 s per frame is 15 frames, not fewer";
    Frames(2);
    EXPECT_TRUE(resumed()) << "0.25 s at 1/60 s per frame is 15 frames";
}

TEST_F(Routines, NestedRoutinesAndWaitingForAnother) {
    Runner* r = MakeRunner();
    RoutineHandle outer = r->StartCoroutine(r->Outer());
    EXPECT_TRUE(outer.IsRunning());
    Frames(1);
    EXPECT_FALSE(outer.IsRunning());
    // Starting runs the routine at once to its first wait, before any frame has passed, hence
    // frame 0.
    EXPECT_TRUE(Has(r->journal, "inner@0"));
    EXPECT_TRUE(Has(r->journal, "inner-done@1"));
    EXPECT_TRUE(Has(r->journal, "outer-done@1"));
}

TEST_F(Routines, DeactivatingTheObjectStopsThemButDisablingTheComponentDoesNot) {
    Runner* r = MakeRunner();
    RoutineHandle h = r->StartCoroutine(r->Forever());
    // Routines depend on the object being active, not on the component being enabled, so this one
    // keeps ticking.
    r->SetEnabled(false);
    Frames(2);
    EXPECT_TRUE(h.IsRunning());
    EXPECT_TRUE(Has(r->journal, "tick@2"));
    r->GetGameObject()->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    r->GetGameObject()->SetActive(true);
    // The component is still disabled here, so its Update and LateUpdate write nothing and any
    // growth of the journal could only come from the routine.
    size_t n = r->journal.size();
    Frames(2);
    EXPECT_EQ(r->journal.size(), n) << "a stopped routine does not come back";

    RoutineHandle again = r->StartCoroutine(r->Forever());
    r->StopCoroutine(again);
    EXPECT_FALSE(again.IsRunning());
    RoutineHandle last = r->StartCoroutine(r->Forever());
    // The handle reports the stop as soon as the object is destroyed; the last frame then carries
    // out the actual removal.
    GameObject::Destroy(r->GetGameObject());
    EXPECT_FALSE(last.IsRunning());
    Frames(1);
}

TEST_F(Routines, InactiveObjectsCannotStartThem) {
    Runner* r = MakeRunner();
    r->GetGameObject()->SetActive(false);
    // The capture has to exist before the call, or the message would be logged with nothing
    // collecting it.
    LogCapture log;
    EXPECT_FALSE(r->StartCoroutine(r->Forever()).IsRunning());
    EXPECT_TRUE(log.Contains("inactive"));
}
