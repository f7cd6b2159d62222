#pragma once

// The one engine header that includes <coroutine> (a web build needs a shim here only).
#include <coroutine>
#include <functional>
#include <memory>

namespace engine {

class Component;
struct RoutineState;

// A routine: a coroutine that belongs to a component and runs over several frames.
//
//     Routine Blink() {
//         co_await WaitForSeconds(0.5f);
//         co_await NextFrame();
//         co_await WaitUntil([this] { return m_ready; });
//         co_await Fade();  // another routine, run to its end
//     }
//     StartCoroutine(Blink());
class Routine {
  public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = m_handle;
        m_handle = nullptr;
        return h;
    }
    bool Valid() const { return static_cast<bool>(m_handle); }

    // Awaiting a routine runs it inside the current one until it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) {
            return Nest(child, parent, parent.promise().state);
        }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() & { return Awaiter{m_handle}; }
    Awaiter operator co_await() && { return Awaiter{m_handle}; }

  private:
    static std::coroutine_handle<> Nest(Handle child, std::coroutine_handle<> parent, RoutineState* state);
    Handle m_handle;
};

// A started routine, as StartCoroutine returns it. Empty when the routine has ended or was stopped.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : m_state(std::move(state)) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    std::shared_ptr<RoutineState> Lock() const { return m_state.lock(); }

    // Awaiting a handle waits until that routine has ended.
    struct Awaiter {
        std::weak_ptr<RoutineState> target;
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<Routine::promise_type> h);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{m_state}; }

  private:
    std::weak_ptr<RoutineState> m_state;
};

enum class RoutineWait { None, NextFrame, Seconds, Condition, EndOfFrame, Routine };

// Waits: each suspends the routine and tells the scheduler when to resume it.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

// Scaled seconds: with time scale 0 the routine waits for good.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

// Everything the scheduler knows about one started routine.
struct RoutineState {
    std::coroutine_handle<> top;      // the frame started by StartCoroutine; owned here
    std::coroutine_handle<> current;  // the innermost frame, the one to resume
    Component* owner = nullptr;
    std::shared_ptr<struct ObjectLife> ownerLife;
    RoutineWait wait = RoutineWait::None;
    int waitFrame = 0;  // frame in which the wait began: resumes no earlier than the next frame
    float until = 0.0f;
    std::function<bool()> condition;
    bool conditionValue = true;  // WaitUntil resumes when condition() == conditionValue
    std::weak_ptr<RoutineState> awaited;
    bool running = false;
    bool finished = false;
    bool stopRequested = false;

    ~RoutineState();
};

// The routines of all components, resumed by the frame loop.
class RoutineScheduler {
  public:
    static RoutineHandle Start(Component* owner, Routine routine);
    static void Stop(const RoutineHandle& handle);
    static void StopAllOf(const Component* owner);

    // Frame loop steps.
    static void ResumeFrameWaits();
    static void ResumeEndOfFrameWaits();
    static void Clear();
    static int ActiveCount();
};

}  // namespace engine
