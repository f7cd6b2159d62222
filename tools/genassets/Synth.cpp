/*
 * Builds sounds by mixing tones and filtered noise into sample buffers. Silence fixes the length,
 * the Add functions mix on top and drop whatever runs past the end, the filters and Room then
 * rework the whole buffer, and the fade and level steps come last. Nothing is kept between calls
 * except the caller's Rng, so changing the order or length of noise bursts changes the noise that
 * follows.
 */
#include "tools/genassets/Synth.h"

#include <algorithm>
#include <cmath>

namespace genassets::synth {

namespace {

constexpr float kTau = 6.28318530718f;

// RBJ biquad coefficients, Q = 1/sqrt(2).
struct Biquad {
    float b0, b1, b2, a1, a2;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    float Step(float x) {
        float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

Biquad Design(float cutoff, bool high) {
    // The cap keeps the cutoff below half the sample rate, where the design stops being valid.
    float w = kTau * std::min(cutoff, kRate * 0.45f) / kRate;
    float alpha = std::sin(w) / (2.0f * 0.70710678f);
    float cw = std::cos(w);
    float a0 = 1.0f + alpha;
    Biquad q{};
    if (high) {
        q.b0 = (1.0f + cw) / 2.0f / a0;
        q.b1 = -(1.0f + cw) / a0;
    } else {
        q.b0 = (1.0f - cw) / 2.0f / a0;
        q.b1 = (1.0f - cw) / a0;
    }
    q.b2 = q.b0;
    q.a1 = -2.0f * cw / a0;
    q.a2 = (1.0f - alpha) / a0;
    return q;
}

// The filter is passed by value with cleared history, so calls do not affect each other. With
// cycles at 3 the buffer is fed through twice unchanged and overwritten on the third round; at 1
// it gets a single pass.
void Run(Buffer& b, Biquad q, int cycles) {
    // Earlier rounds only settle the filter's state on the looping input; the last one is kept.
    for (int c = 0; c + 1 < cycles; ++c) {
        for (float s : b)
            q.Step(s);
    }
    for (float& s : b)
        s = q.Step(s);
}

}  // namespace

Buffer Silence(float seconds) {
    return Buffer(size_t(std::lround(seconds * kRate)), 0.0f);
}

float Note(int semitones) {
    return 440.0f * std::pow(2.0f, float(semitones) / 12.0f);
}

void AddTone(Buffer& out, float at, float freq, float attack, const std::vector<Partial>& partials,
             float gain, float glideTo, float glideTime) {
    size_t start = size_t(std::lround(at * kRate));
    float longest = 0.0f;
    for (const auto& p : partials)
        longest = std::max(longest, p.decay);
    // Seven decay times bring a partial down to about 0.001 of its level, so stopping there is
    // inaudible. A start beyond the end gives length 0 instead of wrapping the unsigned
    // subtraction.
    size_t length = std::min(out.size() - std::min(out.size(), start), size_t(longest * 7.0f * kRate));
    std::vector<double> phase(partials.size(), 0.0);
    for (size_t i = 0; i < length; ++i) {
        float t = float(i) / kRate;
        // The pitch glides by equal ratios: with glideTo 0.5 it is at about 0.71 of freq halfway
        // through, then holds at 0.5.
        float bend = glideTo == 1.0f ? 1.0f : std::pow(glideTo, std::min(t / glideTime, 1.0f));
        float env = attack > 0.0f ? std::min(t / attack, 1.0f) : 1.0f;
        env = env * env * (3.0f - 2.0f * env);
        float s = 0.0f;
        for (size_t k = 0; k < partials.size(); ++k) {
            // Phase is summed in cycles, not computed from t, so a changing pitch causes no jumps.
            phase[k] += double(freq * bend * partials[k].ratio) / kRate;
            s += partials[k].level * std::exp(-t / partials[k].decay) *
                 float(std::sin(kTau * std::fmod(phase[k], 1.0)));
        }
        out[start + i] += gain * env * s;
    }
}

void AddMallet(Buffer& out, float at, float freq, float gain, float length) {
    AddTone(out, at, freq, 0.003f,
            {{1.0f, 1.0f, length * 0.45f}, {3.98f, 0.28f, length * 0.08f}, {9.9f, 0.06f, 0.02f}}, gain);
}

void AddBell(Buffer& out, float at, float freq, float gain, float length) {
    AddTone(out, at, freq, 0.002f,
            {{1.0f, 1.0f, length * 0.5f},
             {2.0f, 0.35f, length * 0.3f},
             {2.76f, 0.3f, length * 0.22f},
             {5.4f, 0.12f, length * 0.1f}},
            gain);
}

// Decay starts only once the attack is over, unlike in AddTone, where both run from the first
// sample.
void AddNoiseBurst(Buffer& out, float at, float attack, float decay, float lowCut, float highCut, float gain,
                   Rng& rng) {
    size_t start = size_t(std::lround(at * kRate));
    size_t length =
        std::min(out.size() - std::min(out.size(), start), size_t((attack + decay * 7.0f) * kRate));
    // The noise is filtered in its own buffer so that sound already in out is left alone.
    Buffer burst(length);
    for (float& s : burst)
        s = rng.Signed();
    if (lowCut > 0.0f)
        HighPass(burst, lowCut);
    if (highCut > 0.0f)
        LowPass(burst, highCut);
    for (size_t i = 0; i < length; ++i) {
        float t = float(i) / kRate;
        float env = attack > 0.0f ? std::min(t / attack, 1.0f) : 1.0f;
        out[start + i] += gain * env * std::exp(-std::max(0.0f, t - attack) / decay) * burst[i];
    }
}

void LowPass(Buffer& b, float cutoff, int cycles) {
    Run(b, Design(cutoff, false), cycles);
}
void HighPass(Buffer& b, float cutoff, int cycles) {
    Run(b, Design(cutoff, true), cycles);
}

void Room(Buffer& b, float wet, float size) {
    const int combs[] = {1116, 1188, 1277, 1356};
    const int allpasses[] = {556, 441};
    Buffer sum(b.size(), 0.0f);
    for (int len : combs) {
        size_t n = size_t(float(len) * size);
        Buffer line(n, 0.0f);
        float damp = 0.0f;
        for (size_t i = 0; i < b.size(); ++i) {
            float y = line[i % n];
            // Smoothing the feedback dulls each repeat, and the 0.78 gain below makes the echoes
            // die away.
            damp = y * 0.6f + damp * 0.4f;
            line[i % n] = b[i] + damp * 0.78f;
            sum[i] += y * 0.25f;
        }
    }
    for (int len : allpasses) {
        size_t n = size_t(float(len) * size);
        Buffer line(n, 0.0f);
        for (size_t i = 0; i < sum.size(); ++i) {
            float y = line[i % n];
            line[i % n] = sum[i] + y * 0.5f;
            sum[i] = y - sum[i] * 0.5f;
        }
    }
    // A wet of 0.3 keeps 0.85 of the dry sound and adds 0.3 of the echoes.
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = b[i] * (1.0f - wet * 0.5f) + sum[i] * wet;
}

void FadeEnds(Buffer& b, float fadeIn, float fadeOut) {
    size_t in = std::min(b.size(), size_t(fadeIn * kRate)),
           outN = std::min(b.size(), size_t(fadeOut * kRate));
    // The curve begins at exactly 0, so the first sample is silent; a zero-length fade skips the
    // loop and its division.
    for (size_t i = 0; i < in; ++i)
        b[i] *= 0.5f - 0.5f * std::cos(3.14159265f * float(i) / float(in));
    for (size_t i = 0; i < outN; ++i) {
        b[b.size() - 1 - i] *= 0.5f - 0.5f * std::cos(3.14159265f * float(i) / float(outN));
    }
}

void Normalize(Buffer& b, float peak) {
    float m = 0.0f;
    for (float s : b)
        m = std::max(m, std::abs(s));
    // A silent buffer has no peak to scale by, so it is left as it is.
    if (m <= 0.0f)
        return;
    for (float& s : b)
        s *= peak / m;
}

// Meant for loops only: rotating moves the old seam inside the buffer, which is seamless only if
// the end already runs into the start. The quietest upward crossing wins, and without one the
// buffer stays unchanged.
void StartAtZeroCrossing(Buffer& b) {
    size_t best = 0;
    float bestScore = 1e9f;
    for (size_t i = 1; i < b.size(); ++i) {
        if (b[i - 1] < 0.0f && b[i] >= 0.0f) {
            float score = std::abs(b[i - 1]) + std::abs(b[i]);
            if (score < bestScore) {
                bestScore = score;
                best = i;
            }
        }
    }
    std::rotate(b.begin(), b.begin() + std::ptrdiff_t(best), b.end());
}

}  // namespace genassets::synth
