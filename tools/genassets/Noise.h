#pragma once

#include <cstdint>

namespace genassets {

// Integer hash of a few coordinates, the same on every run and every compiler.
uint32_t Hash(uint32_t a, uint32_t b = 0, uint32_t c = 0);
// The hash as a float in [0, 1).
float Hash01(uint32_t a, uint32_t b = 0, uint32_t c = 0);

// Smooth value noise in about [0, 1]; period (in lattice cells, 0 = none) makes it tile.
float ValueNoise(float x, float y, uint32_t seed, int period = 0);
// Several octaves of value noise, in about [0, 1].
float Fbm(float x, float y, uint32_t seed, int octaves, int period = 0);

// A small seeded generator (splitmix64) for the generators' own random choices.
class Rng {
  public:
    explicit Rng(uint64_t seed) : m_state(seed) {}
    uint64_t Next();
    float Uniform();                  // [0, 1)
    float Range(float lo, float hi);  // [lo, hi)
    float Signed() { return Range(-1.0f, 1.0f); }

  private:
    uint64_t m_state;
};

}  // namespace genassets
