#pragma once

#include <cstdint>

namespace bake {

// Small deterministic generator (splitmix64). The baker never uses std distributions: their results
// differ between standard libraries, and the output must be the same on every machine.
class Rng {
  public:
    explicit Rng(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

    uint64_t Next() {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Unit() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    int Int(int lo, int hiExclusive) { return lo + int(Next() % uint64_t(hiExclusive - lo)); }

  private:
    uint64_t m_state;
};

}  // namespace bake
