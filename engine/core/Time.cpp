/*
 * Keeps the clocks of the current run and moves them only in BeginFrame, so readings stay the same
 * throughout a frame. The state sits in a run slot, so a new run starts from zero with a scale of
 * 1.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0;
    float timeScale = 1.0f;
    int frameCount = 0;
};

TimeState& State() {
    return Runtime::Run<TimeState>(Runtime::RunSlot::Time);
}

}  // namespace

float Time::DeltaTime() {
    return State().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
float Time::TimeSinceStart() {
    return static_cast<float>(State().time);
}
double Time::TimeSinceStartAsDouble() {
    return State().time;
}
float Time::UnscaledTime() {
    return static_cast<float>(State().unscaledTime);
}
double Time::UnscaledTimeAsDouble() {
    return State().unscaledTime;
}
double Time::RealtimeSinceStartup() {
    return State().realtime;
}
float Time::TimeScale() {
    return State().timeScale;
}
// Negative scales become 0, so game time can stop but not run backwards.
void Time::SetTimeScale(float scale) {
    State().timeScale = std::max(0.0f, scale);
}
int Time::FrameCount() {
    return State().frameCount;
}

void Time::BeginFrame(double realDeltaSeconds) {
    TimeState& s = State();
    s.realtime += realDeltaSeconds;
    // The cap comes before the scale: a 0.5 s frame at scale 2 adds 0.5 to realtime, about 0.333
    // to unscaled time and about 0.667 to scaled time.
    const double unscaled = std::min(realDeltaSeconds, static_cast<double>(kMaximumDeltaTime));
    const double scaled = unscaled * s.timeScale;
    s.unscaledDeltaTime = static_cast<float>(unscaled);
    s.deltaTime = static_cast<float>(scaled);
    s.time += scaled;
    s.unscaledTime += unscaled;
    s.frameCount += 1;
}

void Time::Reset() {
    State() = TimeState{};
}

}  // namespace engine
