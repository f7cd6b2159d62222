#pragma once

namespace engine {

// Frame time as the game sees it. The frame loop advances it once per frame.
class Time {
  public:
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
    static constexpr float kFixedDeltaTime = 0.02f;

    // Scaled duration of the last frame in seconds (real duration capped at 1/3 s, times the scale).
    static float DeltaTime();
    static float UnscaledDeltaTime();
    // Scaled seconds since start, frozen at the start of the frame. The clock itself runs in double, so
    // it does not drift over long runs; the float readings round it once. Code that counts long spans
    // (ad pacing) reads the double.
    static float TimeSinceStart();
    static double TimeSinceStartAsDouble();
    static float UnscaledTime();
    static double UnscaledTimeAsDouble();
    // Real seconds since start (the sum of real frame durations in headless runs).
    static double RealtimeSinceStartup();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float FixedDeltaTime() { return kFixedDeltaTime; }
    // Number of frames begun so far; the first frame is 1.
    static int FrameCount();

    // Frame loop only.
    static void BeginFrame(double realDeltaSeconds);
    static void Reset();
};

}  // namespace engine
