#pragma once

#include <vector>

#include "tools/genassets/Noise.h"

// Small building blocks for the sound generator: a mono buffer at a fixed rate, tones with their own
// envelopes, noise, filters, a short room reverb, and the fades that keep clips free of clicks.
namespace genassets::synth {

constexpr int kRate = 44100;

using Buffer = std::vector<float>;

Buffer Silence(float seconds);
inline float Seconds(const Buffer& b) {
    return float(b.size()) / kRate;
}

// Frequency of a note: semitones from A4 (440 Hz).
float Note(int semitonesFromA4);

// A tone made of partials (frequency ratio, level, decay time in seconds) with an attack in seconds,
// starting at `at` seconds and mixed into out. glideTo (ratio, 1 = none) bends the pitch over glideTime.
struct Partial {
    float ratio, level, decay;
};
void AddTone(Buffer& out, float at, float freq, float attack, const std::vector<Partial>& partials,
             float gain, float glideTo = 1.0f, float glideTime = 0.1f);

// Marimba-like and bell-like voices built on AddTone.
void AddMallet(Buffer& out, float at, float freq, float gain, float length = 0.6f);
void AddBell(Buffer& out, float at, float freq, float gain, float length = 0.8f);

// Band of noise (two-pole high-pass then low-pass) shaped by an attack and an exponential decay.
void AddNoiseBurst(Buffer& out, float at, float attack, float decay, float lowCut, float highCut, float gain,
                   Rng& rng);

// Two-pole filters run over a buffer in place. cycles > 1 runs a looping buffer round several times
// so the filter's state wraps and the loop stays seamless.
void LowPass(Buffer& b, float cutoff, int cycles = 1);
void HighPass(Buffer& b, float cutoff, int cycles = 1);

// A light room (comb and all-pass network), mixed in at wet; the tail is kept within the buffer.
void Room(Buffer& b, float wet, float size);

// Fades the first and last `seconds` to silence (raised cosine) so a one-shot starts and ends at 0.
void FadeEnds(Buffer& b, float fadeIn, float fadeOut);
// Scales so the loudest sample is `peak`.
void Normalize(Buffer& b, float peak);
// Rotates a looping buffer so it starts at its quietest upward zero crossing.
void StartAtZeroCrossing(Buffer& b);

}  // namespace genassets::synth
