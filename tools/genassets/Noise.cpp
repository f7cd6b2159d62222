/*
 * Makes repeatable randomness in two ways. Hash depends only on its arguments and feeds the
 * lattice values that ValueNoise blends and Fbm layers, so points can be sampled in any order. Rng
 * carries state, so its results depend on the order of calls.
 */
#include "tools/genassets/Noise.h"

#include <cmath>

namespace genassets {

uint32_t Hash(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

float Hash01(uint32_t a, uint32_t b, uint32_t c) {
    // Keeps 24 bits, which a float holds exactly, so the result cannot round up to 1.
    return float(Hash(a, b, c) >> 8) / float(1u << 24);
}

namespace {

float Lattice(int x, int y, uint32_t seed, int period) {
    if (period > 0) {
        // The remainder of a negative number is negative, hence the second step: with period 4,
        // cell -1 becomes 3.
        x = ((x % period) + period) % period;
        y = ((y % period) + period) % period;
    }
    return Hash01(uint32_t(x), uint32_t(y), seed);
}

float Fade(float t) {
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

float ValueNoise(float x, float y, uint32_t seed, int period) {
    // Floor rather than a cast, so -0.25 falls in cell -1 with fraction 0.75.
    int xi = int(std::floor(x));
    int yi = int(std::floor(y));
    float fx = Fade(x - float(xi));
    float fy = Fade(y - float(yi));
    float a = Lattice(xi, yi, seed, period);
    float b = Lattice(xi + 1, yi, seed, period);
    float c = Lattice(xi, yi + 1, seed, period);
    float d = Lattice(xi + 1, yi + 1, seed, period);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

float Fbm(float x, float y, uint32_t seed, int octaves, int period) {
    float sum = 0.0f;
    float amp = 0.5f;
    float norm = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * ValueNoise(x, y, seed + uint32_t(i) * 101u, period);
        norm += amp;
        x *= 2.0f;
        y *= 2.0f;
        // Doubles along with the coordinates so that every octave still tiles over the same span.
        period *= 2;
        amp *= 0.5f;
    }
    // Three octaves weigh 0.875 in total. At least one is needed, or this divides zero by zero.
    return sum / norm;
}

uint64_t Rng::Next() {
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Rng::Uniform() {
    return float(Next() >> 40) / float(1ull << 24);
}

float Rng::Range(float lo, float hi) {
    return lo + (hi - lo) * Uniform();
}

}  // namespace genassets
