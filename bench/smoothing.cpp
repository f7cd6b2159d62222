// Critically damped smoothing steps per second, float and vector: a target that moves every frame, as
// the camera rig and the dragged shards see it.
#include <benchmark/benchmark.h>

#include <glm/vec3.hpp>

#include "framework/motion/Smoothing.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

void BM_SmoothDampFloat(benchmark::State& state) {
    float value = 0.0f, velocity = 0.0f, target = 1.0f;
    for (auto _ : state) {
        value = Tesmoor::SmoothDamp(value, target, velocity, 0.15f, kDt);
        target = -target + 0.001f * value;  // keep it moving so no step snaps for long
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SmoothDampFloat);

void BM_SmoothDampVector(benchmark::State& state) {
    glm::vec3 value(0.0f), velocity(0.0f), target(1.0f, -2.0f, 0.5f);
    for (auto _ : state) {
        value = Tesmoor::SmoothDamp(value, target, velocity, 0.15f, kDt);
        target = -target + 0.001f * value;
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SmoothDampVector);

}  // namespace
