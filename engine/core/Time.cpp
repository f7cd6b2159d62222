#include "engine/core/Time.h"

#include <algorithm>

namespace engine {
namespace {

struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float time = 0.0f;
    float unscaledTime = 0.0f;
    double realtime = 0.0;
    float timeScale = 1.0f;
    int frameCount = 0;
};

TimeState& State() {
    static TimeState state;
    return state;
}

}  // namespace

float Time::DeltaTime() {
    return State().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
float Time::TimeSinceStart() {
    return State().time;
}
float Time::UnscaledTime() {
    return State().unscaledTime;
}
double Time::RealtimeSinceStartup() {
    return State().realtime;
}
float Time::TimeScale() {
    return State().timeScale;
}
void Time::SetTimeScale(float scale) {
    State().timeScale = std::max(0.0f, scale);
}
int Time::FrameCount() {
    return State().frameCount;
}

void Time::BeginFrame(double realDeltaSeconds) {
    TimeState& s = State();
    s.realtime += realDeltaSeconds;
    s.unscaledDeltaTime = std::min(static_cast<float>(realDeltaSeconds), kMaximumDeltaTime);
    s.deltaTime = s.unscaledDeltaTime * s.timeScale;
    s.time += s.deltaTime;
    s.unscaledTime += s.unscaledDeltaTime;
    s.frameCount += 1;
}

void Time::Reset() {
    State() = TimeState{};
}

}  // namespace engine
