/*
 * Random numbers from two generators kept in the run's state. InitState seeds both from one
 * number, which makes a run repeatable. The value functions draw from the shared stream, while
 * DeriveSeed draws from the side stream, so asking for a subsystem seed does not shift the numbers
 * the others return.
 */
#include "engine/core/Random.h"

#include <glm/geometric.hpp>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

struct Xoshiro128 {
    // Not all zero, so the generator works even before a seed is set.
    uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x7F4A7C15u};

    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

    uint32_t Next() {
        const uint32_t result = Rotl(s[1] * 5, 7) * 9;
        const uint32_t t = s[1] << 9;
        // The order matters: later lines use words already changed by earlier ones, and another
        // order gives another sequence.
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 11);
        return result;
    }

    void Seed(uint32_t seed) {
        // splitmix32 spreads the seed over the whole state.
        uint32_t z = seed;
        for (uint32_t& word : s) {
            z += 0x9E3779B9u;
            uint32_t x = z;
            x = (x ^ (x >> 16)) * 0x85EBCA6Bu;
            x = (x ^ (x >> 13)) * 0xC2B2AE35u;
            word = x ^ (x >> 16);
        }
        // From an all-zero state Next would return 0 forever.
        if ((s[0] | s[1] | s[2] | s[3]) == 0)
            s[0] = 1;
    }
};

// The shared stream and the side stream that seeds the subsystems' own generators.
struct RandomState {
    Xoshiro128 generator;
    Xoshiro128 side;
};

RandomState& State() {
    return Runtime::Run<RandomState>(Runtime::RunSlot::Random);
}

Xoshiro128& Generator() {
    return State().generator;
}

Xoshiro128& SideStream() {
    return State().side;
}

}  // namespace

void Random::InitState(uint32_t seed) {
    Generator().Seed(seed);
    // The changed seed sets the side stream on a different sequence from the shared one.
    SideStream().Seed(seed ^ 0x5EED5EEDu);
}

uint32_t Random::DeriveSeed() {
    uint32_t seed = SideStream().Next();
    // Callers never receive 0; a drawn 0 becomes 1.
    return seed ? seed : 1u;
}

uint32_t Random::NextUInt() {
    return Generator().Next();
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps: exact in float, and both 0 and 1 can come out.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
    if (max <= min)
        return min;
    // Widened to 64 bits because max - min can overflow int. The upper end is excluded: 3 and 7
    // give a span of 4 and results 3 to 6.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextUInt() % span));
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        // Points in the cube's corners are thrown away and drawn again, so the number of values
        // taken from the stream varies from call to call, three for each try.
        if (glm::dot(p, p) <= 1.0f)
            return p;
    }
}

}  // namespace engine
