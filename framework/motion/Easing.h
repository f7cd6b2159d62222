#pragma once

#include <cstdint>

// Easing curves over normalised progress: k = 0 at the start of a motion, 1 at its end. Inputs are not
// clamped; a k outside 0..1 extrapolates the formula. Pure single-precision functions, no state.
namespace MovHelper {

enum class MovType : int32_t { In = 0, Out = 1, InOut = 2, Invalid = 3 };

// Function families reachable through H (Count is the number of families).
enum class FuncType : int32_t { Easing = 0, Count = 1 };

class Easing {
  public:
    enum class EasingType : int32_t {
        Linear = 0,
        Quadratic = 1,
        Cubic = 2,
        Quartic = 3,
        Quintic = 4,
        Sinusoidal = 5,
        Exponential = 6,
        Circular = 7,
        Elastic = 8,
        Back = 9,
        Bounce = 10,
    };

    static constexpr float PI = 3.1415927f;

    static float Linear(float k);

    // Every family: In (slow start), Out (slow end), InOut (slow at both ends), and Get, which picks one
    // of them by movement type and returns k unchanged for any other type.
    class Quadratic {
      public:
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
        static float Get(MovType mType, float k);
    };

    class Cubic {
      public:
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
        static float Get(MovType mType, float k);
    };

    class Quartic {
      public:
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
        static float Get(MovType mType, float k);
    };

    class Quintic {
      public:
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
        static float Get(MovType mType, float k);
    };

    class Sinusoidal {
      public:
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
        static float Get(MovType mType, float k);
    };

    class Exponential {
      public:
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
        static float Get(MovType mType, float k);
    };

    class Circular {
      public:
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
        static float Get(MovType mType, float k);
    };

    // Amplitude 1, period 0.4, phase offset 0.1. In and Out hit 0 and 1 exactly at the ends; InOut has no
    // end tests and starts and ends slightly off (about -0.000488 and 1.000488).
    class Elastic {
      public:
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
        static float Get(MovType mType, float k);
    };

    class Back {
      public:
        // Overshoot of In and Out, and of InOut (s times 1.525).
        static constexpr float s = 1.70158f;
        static constexpr float s2 = 2.5949095f;

        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
        static float Get(MovType mType, float k);
    };

    // Four bounces that each touch the end value; Out is the bouncing landing.
    class Bounce {
      public:
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
        static float Get(MovType mType, float k);
    };
};

// Dispatch by curve family and movement type. Linear and unknown families return k unchanged.
class H {
  public:
    static float Get(Easing::EasingType easingType, MovType movType, float k);
};

}  // namespace MovHelper
