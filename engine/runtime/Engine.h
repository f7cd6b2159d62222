#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// Points of the frame where subsystems (physics, rendering, audio, capture) hook in.
enum class FramePhase {
    BeginFrame,  // after input and time
    FixedStep,   // once per fixed step, before the components' FixedUpdate
    Render,      // after the late per-frame steps
    EndFrame,    // after the end-of-frame routines, before destruction
};

// The main loop, one frame at a time:
//   1. input is sampled and time advances;
//   2. pending first-frame starts;
//   3. fixed physics steps (0.02 s each, as many as the accumulated time asks);
//   4. per-frame steps of all enabled components, in the order they woke up;
//   5. routines waiting for the next frame, seconds or a condition resume;
//   6. late per-frame steps;
//   7. rendering;
//   8. routines waiting for the end of the frame resume;
//   9. objects destroyed during the frame are removed;
//  10. a requested scene change is carried out.
class Engine {
  public:
    // Ends the run and starts a fresh one: the run's objects are destroyed (their disable and destroy
    // steps run), every per-run state of the runtime (engine/core/Runtime.h) is replaced, the random
    // generator takes the seed, and the reset listeners run. Hooks and listeners stay.
    static void Reset(uint32_t seed = 0);
    static void Step(double realDeltaSeconds);

    static int AddHook(FramePhase phase, std::function<void()> hook);
    static void RemoveHook(int id);
    // Called by Reset, so subsystems can drop their per-run state.
    static int AddResetListener(std::function<void()> listener);
};

}  // namespace engine
