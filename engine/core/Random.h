#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace engine {

// The one shared, seedable random generator (xoshiro128**). Runs with the same seed repeat exactly.
class Random {
  public:
    static void InitState(uint32_t seed);

    // Uniform in [0, 1], both ends possible.
    static float Value();
    // Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform in [min, max): the upper end is excluded; returns min when max <= min.
    static int Range(int min, int max);
    // Uniform point inside the unit sphere.
    static glm::vec3 InsideUnitSphere();
    // Next raw 32 bits.
    static uint32_t NextUInt();
    // A seed for a subsystem's own generator (a particle system's), drawn from a side stream of the
    // run's seed: another run seed gives other seeds, and the shared stream above is left alone.
    static uint32_t DeriveSeed();
};

}  // namespace engine
