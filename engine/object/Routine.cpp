/*
 * Runs coroutines over many frames: Start takes over a routine's frame and runs it to its first
 * wait, and two resume passes continue those whose wait is over. A wait records in the shared
 * RoutineState which frame to resume and when, and ReadyToResume or the end-of-frame pass reads it
 * back. Nested routines share one state: control goes down through Nest and back up through the
 * final awaiter. Stopping a routine from inside itself only sets a flag, and Resume destroys the
 * frames once control returns.
 */
#include "engine/object/Routine.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {
namespace {

struct RoutineList {
    std::vector<std::shared_ptr<RoutineState>> routines;
};

std::vector<std::shared_ptr<RoutineState>>& Routines() {
    return Runtime::Run<RoutineList>(Runtime::RunSlot::Routines).routines;
}

void DestroyFrames(RoutineState& s) {
    // Destroying the top frame takes nested ones along, since the awaited Routine objects live in
    // their parents' frames. A running frame is left alone here; Resume calls Finish again after
    // it returns.
    if (s.top && !s.running) {
        s.top.destroy();
        s.top = nullptr;
        s.current = nullptr;
    }
}

void Finish(RoutineState& s) {
    s.finished = true;
    DestroyFrames(s);
}

void Suspend(RoutineState* s, std::coroutine_handle<> h, RoutineWait wait) {
    s->current = h;
    s->wait = wait;
    // ReadyToResume needs a later frame than this, so even WaitForSeconds(0) begun in frame 10
    // resumes in frame 11 at the earliest.
    s->waitFrame = Time::FrameCount();
}

void Resume(RoutineState& s) {
    s.wait = RoutineWait::None;
    s.running = true;
    s.current.resume();
    s.running = false;
    if (s.finished || s.stopRequested)
        Finish(s);
}

bool OwnerGone(const RoutineState& s) {
    return s.ownerLife && s.ownerLife->destroyed;
}

bool ReadyToResume(const RoutineState& s) {
    if (s.waitFrame >= Time::FrameCount())
        return false;
    switch (s.wait) {
        case RoutineWait::NextFrame:
            return true;
        case RoutineWait::Seconds:
            return Time::TimeSinceStart() >= s.until;
        case RoutineWait::Condition:
            // One test serves both waits: WaitUntil stores true as the wanted value, WaitWhile
            // false.
            return s.condition() == s.conditionValue;
        case RoutineWait::Routine: {
            auto target = s.awaited.lock();
            // An expired state means the awaited routine has already left the list, which counts
            // as ended.
            return !target || target->finished;
        }
        case RoutineWait::None:
        case RoutineWait::EndOfFrame:
            return false;
    }
    return false;
}

void Compact() {
    auto& all = Routines();
    all.erase(
        std::remove_if(all.begin(), all.end(), [](const auto& s) { return s->finished && !s->running; }),
        all.end());
}

template <class Pick>
void ResumeWhere(Pick ready) {
    // Snapshot: routines started while resuming wait for the next pass.
    auto snapshot = Routines();
    for (auto& s : snapshot) {
        // An earlier routine of this pass may have finished this one, and a running one is further
        // up the call stack and cannot be resumed again.
        if (s->finished || s->running)
            continue;
        // Checked before the condition is called, because both it and the frame may use the
        // destroyed owner.
        if (OwnerGone(*s)) {
            Finish(*s);
            continue;
        }
        if (ready(*s))
            Resume(*s);
    }
    Compact();
}

}  // namespace

RoutineState::~RoutineState() {
    if (top)
        top.destroy();
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    RoutineState* s = h.promise().state;
    std::coroutine_handle<> next = h.promise().continuation;
    // Hands control straight to the awaiting parent, so the end of a nested routine costs no
    // frame. After a stop or an exception the parents must not go on, so the chain ends here.
    if (next && s && !s->stopRequested) {
        s->current = next;
        return next;
    }
    if (s)
        s->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::System(LogLevel::Error, std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::System(LogLevel::Error, "Routine stopped by an exception");
    }
    // Ends the whole chain, not just the routine that threw: the final awaiter then skips the
    // parent.
    if (state)
        state->stopRequested = true;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_handle)
            m_handle.destroy();
        m_handle = other.m_handle;
        other.m_handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle)
        m_handle.destroy();
}

std::coroutine_handle<> Routine::Nest(Handle child, std::coroutine_handle<> parent, RoutineState* state) {
    child.promise().state = state;
    child.promise().continuation = parent;
    if (state)
        state->current = child;
    // Returning the child starts it at once, as its initial suspend left it at its first line.
    return child;
}

bool RoutineHandle::IsRunning() const {
    auto s = m_state.lock();
    return s && !s->finished && !s->stopRequested;
}

bool RoutineHandle::Awaiter::await_ready() const noexcept {
    auto s = target.lock();
    return !s || s->finished;
}

void RoutineHandle::Awaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineState* s = h.promise().state;
    Suspend(s, h, RoutineWait::Routine);
    s->awaited = target;
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    Suspend(h.promise().state, h, RoutineWait::NextFrame);
}

void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineState* s = h.promise().state;
    Suspend(s, h, RoutineWait::Seconds);
    // At time 12.0 a wait of 0.5 is over in the first later frame whose time is 12.5 or more.
    s->until = Time::TimeSinceStart() + seconds;
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineState* s = h.promise().state;
    Suspend(s, h, RoutineWait::Condition);
    s->condition = std::move(condition);
    s->conditionValue = true;
}

void WaitWhile::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineState* s = h.promise().state;
    Suspend(s, h, RoutineWait::Condition);
    s->condition = std::move(condition);
    s->conditionValue = false;
}

// Sets the fields without Suspend to date the wait one frame back: begun in frame 10 it stores 9,
// and 9 < 10 passes the test in the same frame.
void EndOfFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineState* s = h.promise().state;
    s->current = h;
    s->wait = RoutineWait::EndOfFrame;
    // Resumes at the end of this frame; one begun during the end-of-frame pass waits for the next.
    s->waitFrame = Time::FrameCount() - 1;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid())
        return RoutineHandle();
    auto state = std::make_shared<RoutineState>();
    // Release empties the Routine, so that only the state destroys the frame.
    Routine::Handle h = routine.Release();
    h.promise().state = state.get();
    state->top = h;
    state->current = h;
    state->owner = owner;
    if (owner)
        state->ownerLife = owner->Life();
    // Listed before its first run, so that StopAllOf called from its own body finds it.
    Routines().push_back(state);
    // A routine runs at once up to its first wait.
    Resume(*state);
    return RoutineHandle(state);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto s = handle.Lock();
    if (!s || s->finished)
        return;
    s->stopRequested = true;
    // A routine that stops itself runs on to its next wait or its end, where Resume destroys it.
    if (!s->running)
        Finish(*s);
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    for (auto& s : Routines()) {
        if (s->owner != owner || s->finished)
            continue;
        s->stopRequested = true;
        if (!s->running)
            Finish(*s);
    }
}

void RoutineScheduler::ResumeFrameWaits() {
    ResumeWhere(ReadyToResume);
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
    ResumeWhere([](const RoutineState& s) {
        return s.wait == RoutineWait::EndOfFrame && s.waitFrame < Time::FrameCount();
    });
}

void RoutineScheduler::Clear() {
    for (auto& s : Routines()) {
        s->stopRequested = true;
        // A running routine keeps its frames here; the pass or Start that resumed it still holds
        // its state after the list is cleared.
        Finish(*s);
    }
    Routines().clear();
}

int RoutineScheduler::ActiveCount() {
    int n = 0;
    for (auto& s : Routines())
        n += (!s->finished && !s->stopRequested) ? 1 : 0;
    return n;
}

}  // namespace engine
