// The game's sounds, synthesised: short one-shots that start and end in silence, two loops whose last
// sample runs straight into their first, and two jingles with a little room around them.

#include <cmath>

#include "tools/genassets/Generators.h"
#include "tools/genassets/Synth.h"

namespace genassets {

namespace {

using namespace synth;

constexpr float kTau = 6.28318530718f;

// Semitones from A4 of the notes the jingles use.
constexpr int G4 = -2, C5 = 3, D5 = 5, E5 = 7, G5 = 10, C6 = 15, E6 = 19, G6 = 22, B6 = 26, C7 = 27, E7 = 31;
constexpr int C4 = -9, E4 = -5;

Buffer Finish(Buffer b, float fadeOut, float peak) {
    FadeEnds(b, 0.0015f, fadeOut);
    Normalize(b, peak);
    return b;
}

// A soft wooden tick for buttons.
Buffer Click() {
    Rng rng(11);
    Buffer b = Silence(0.09f);
    AddTone(b, 0, 1250, 0.0012f, {{1, 1, 0.013f}, {2.02f, 0.3f, 0.007f}}, 1.0f);
    AddNoiseBurst(b, 0, 0.0005f, 0.0025f, 2500, 9000, 0.25f, rng);
    return Finish(b, 0.02f, 0.6f);
}

// Picking a shard up: a short rising "bloop".
Buffer Pick() {
    Buffer b = Silence(0.22f);
    AddTone(b, 0, 430, 0.004f, {{1, 1, 0.06f}, {2, 0.22f, 0.035f}}, 1.0f, 1.75f, 0.08f);
    return Finish(b, 0.05f, 0.6f);
}

// A shard locking into the pot: a hollow clay knock with a small bright chime on top.
Buffer Snap() {
    Rng rng(23);
    Buffer b = Silence(0.45f);
    AddTone(b, 0, 196, 0.001f, {{1, 1, 0.05f}, {2.32f, 0.5f, 0.025f}, {5.1f, 0.22f, 0.012f}}, 1.0f, 0.9f,
            0.05f);
    AddNoiseBurst(b, 0, 0.0005f, 0.005f, 1200, 6000, 0.4f, rng);
    AddBell(b, 0.015f, Note(E6), 0.22f, 0.45f);
    return Finish(b, 0.08f, 0.8f);
}

// A drop that does not fit: two soft falling tones, low and gentle rather than harsh.
Buffer WrongDrop() {
    Buffer b = Silence(0.55f);
    AddTone(b, 0, Note(G4), 0.008f, {{1, 1, 0.11f}, {3, 0.12f, 0.05f}}, 0.8f, 0.94f, 0.12f);
    AddTone(b, 0.14f, Note(E4 - 1), 0.008f, {{1, 1, 0.15f}, {3, 0.12f, 0.06f}}, 0.8f, 0.92f, 0.2f);
    LowPass(b, 2400);
    return Finish(b, 0.1f, 0.6f);
}

// One coin arriving: a light, short "ting"; it repeats quickly, so it stays soft.
Buffer CoinTick() {
    Buffer b = Silence(0.3f);
    AddBell(b, 0, Note(B6), 1.0f, 0.22f);
    AddBell(b, 0.04f, Note(E7), 0.55f, 0.22f);
    return Finish(b, 0.06f, 0.5f);
}

// The sold stamp landing: a thump, then a cheerful register chime.
Buffer SoldStamp() {
    Rng rng(37);
    Buffer b = Silence(0.95f);
    AddTone(b, 0, 120, 0.002f, {{1, 1, 0.08f}, {2, 0.2f, 0.04f}}, 1.0f, 0.45f, 0.1f);
    AddNoiseBurst(b, 0, 0.001f, 0.025f, 60, 1200, 0.6f, rng);
    AddNoiseBurst(b, 0.09f, 0.001f, 0.04f, 4000, 12000, 0.1f, rng);
    AddBell(b, 0.09f, Note(C6), 0.45f, 0.6f);
    AddBell(b, 0.17f, Note(G6), 0.45f, 0.7f);
    Room(b, 0.18f, 0.8f);
    return Finish(b, 0.2f, 0.85f);
}

// An over-fired pot breaking: a dull crack, then shards of fired clay ringing briefly as they scatter,
// thinning out as they settle.
Buffer PotBreak() {
    Rng rng(97);
    Buffer b = Silence(1.0f);
    AddTone(b, 0, 90, 0.002f, {{1, 1, 0.06f}, {2.4f, 0.4f, 0.03f}}, 0.9f, 0.6f, 0.08f);
    AddNoiseBurst(b, 0, 0.0008f, 0.03f, 300, 5000, 0.9f, rng);
    for (int i = 0; i < 34; ++i) {
        float at = 0.01f + 0.55f * std::pow(rng.Uniform(), 1.8f);  // most pieces early
        float level = rng.Range(0.15f, 0.5f) * (1.0f - at);
        AddTone(b, at, rng.Range(1800.0f, 5200.0f), 0.0005f,
                {{1, 1, rng.Range(0.008f, 0.03f)}, {1.52f, 0.4f, 0.01f}}, level);
        AddNoiseBurst(b, at, 0.0003f, 0.002f, 2500, 10000, level * 0.6f, rng);
    }
    Room(b, 0.15f, 0.7f);
    return Finish(b, 0.15f, 0.8f);
}

// Level won: a mallet arpeggio up to a bright chord with bells sprinkled on top.
Buffer WinJingle() {
    Buffer b = Silence(2.3f);
    const int run[] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i)
        AddMallet(b, 0.11f * float(i), Note(run[i]), 0.7f, 0.7f);
    for (int n : {C5, E5, G5, C6})
        AddMallet(b, 0.5f, Note(n), 0.45f, 1.6f);
    const int sparkle[] = {E6, G6, C7};
    for (int i = 0; i < 3; ++i)
        AddBell(b, 0.52f + 0.08f * float(i), Note(sparkle[i]), 0.18f, 0.9f);
    Room(b, 0.3f, 1.0f);
    return Finish(b, 0.45f, 0.8f);
}

// The studio logo: a warm pad under three rising electric-piano notes that settle on a chord.
Buffer LogoJingle() {
    Buffer b = Silence(2.05f);
    for (int n : {C4, E4, G4}) {
        AddTone(b, 0.05f, Note(n), 0.35f, {{1, 0.5f, 0.9f}, {1.004f, 0.5f, 0.9f}, {2, 0.12f, 0.5f}}, 0.28f);
    }
    const int motif[] = {G4, C5, G5};
    for (int i = 0; i < 3; ++i) {
        AddTone(b, 0.12f + 0.2f * float(i), Note(motif[i]), 0.006f,
                {{1, 1, 0.5f}, {2, 0.3f, 0.25f}, {3, 0.08f, 0.12f}}, 0.55f);
    }
    for (int n : {C5, E5, G5, D5 + 7})
        AddMallet(b, 0.78f, Note(n), 0.22f, 1.4f);
    Room(b, 0.35f, 1.1f);
    return Finish(b, 0.5f, 0.75f);
}

// The coin counter counting up: a tiny bright tick under the arriving coins' "ting", rattling like
// a till as it repeats.
Buffer CoinCount() {
    Rng rng(41);
    Buffer b = Silence(0.12f);
    AddBell(b, 0, Note(G6), 0.7f, 0.07f);
    AddNoiseBurst(b, 0, 0.0004f, 0.004f, 3000, 11000, 0.18f, rng);
    return Finish(b, 0.03f, 0.45f);
}

// A special level bought: a coin drop into the till, then a rising "ka-ching" to a bright chord.
Buffer Buy() {
    Rng rng(43);
    Buffer b = Silence(0.9f);
    AddNoiseBurst(b, 0, 0.001f, 0.02f, 2000, 9000, 0.25f, rng);
    AddBell(b, 0.0f, Note(C6), 0.5f, 0.3f);
    AddBell(b, 0.07f, Note(G6), 0.6f, 0.45f);
    for (int n : {C6 + 12, E6 + 12})
        AddBell(b, 0.14f, Note(n), 0.35f, 0.6f);
    AddMallet(b, 0.14f, Note(C5), 0.35f, 0.5f);
    Room(b, 0.2f, 0.7f);
    return Finish(b, 0.2f, 0.75f);
}

// Not enough coins: two short, dull knocks going down, like trying a locked door.
Buffer Locked() {
    Rng rng(47);
    Buffer b = Silence(0.38f);
    AddTone(b, 0, 220, 0.002f, {{1, 1, 0.05f}, {2.7f, 0.3f, 0.02f}}, 0.9f, 0.85f, 0.05f);
    AddNoiseBurst(b, 0, 0.0005f, 0.01f, 300, 2500, 0.3f, rng);
    AddTone(b, 0.11f, 165, 0.002f, {{1, 1, 0.07f}, {2.7f, 0.3f, 0.025f}}, 0.9f, 0.85f, 0.07f);
    AddNoiseBurst(b, 0.11f, 0.0005f, 0.012f, 300, 2500, 0.3f, rng);
    LowPass(b, 3000);
    return Finish(b, 0.08f, 0.6f);
}

// Periodic white noise of the given length (a loop's raw material).
Buffer Noise(size_t n, Rng& rng) {
    Buffer b(n);
    for (float& s : b)
        s = rng.Signed();
    return b;
}

// Adds short events into a loop of length n, wrapping the tails of late ones round to the start.
void Wrap(Buffer& loop, const Buffer& events) {
    for (size_t i = 0; i < events.size(); ++i)
        loop[i % loop.size()] += events[i];
}

// Modulation with a whole number of cycles per loop, so it lines up at the seam.
float Cycles(size_t i, size_t n, float cycles, float phase = 0) {
    return std::sin(kTau * cycles * float(i) / float(n) + phase);
}

// The kiln: a low roar that breathes slowly, with wood-like crackles.
Buffer KilnFireLoop() {
    Rng rng(53);
    const size_t n = size_t(4.0f * kRate);
    Buffer rumble = Noise(n, rng);
    LowPass(rumble, 160, 3);
    LowPass(rumble, 160, 3);
    Buffer roar = Noise(n, rng);
    HighPass(roar, 300, 3);
    LowPass(roar, 1300, 3);
    Buffer crackles = Silence(4.2f);
    for (int i = 0; i < 46; ++i) {
        AddNoiseBurst(crackles, rng.Range(0, 4.0f), 0.0004f, rng.Range(0.0015f, 0.006f), 1500, 7000,
                      rng.Range(0.3f, 1.0f), rng);
    }
    // A few deeper pops of wood settling.
    for (int i = 0; i < 7; ++i) {
        AddNoiseBurst(crackles, rng.Range(0, 4.0f), 0.0008f, rng.Range(0.008f, 0.02f), 500, 2500,
                      rng.Range(0.4f, 0.8f), rng);
    }
    Buffer b(n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        float breathe = 0.75f + 0.18f * Cycles(i, n, 1) + 0.07f * Cycles(i, n, 3, 1.0f);
        b[i] = rumble[i] * 3.0f + roar[i] * 0.5f * breathe;
    }
    Wrap(b, crackles);
    Normalize(b, 0.6f);
    StartAtZeroCrossing(b);
    return b;
}

// The finished pot revealed: a soft shimmer of rising bells over an airy swell, as the band of
// light sweeps up the glaze in about 0.9 s.
Buffer Reveal() {
    Rng rng(83);
    Buffer b = Silence(1.6f);
    AddNoiseBurst(b, 0, 0.45f, 0.35f, 2500, 9000, 0.08f, rng);
    const int notes[] = {C5, E5, G5, C6, E6, G6};
    for (int i = 0; i < 6; ++i)
        AddBell(b, 0.13f * float(i), Note(notes[i]), 0.32f + 0.04f * float(i), 0.7f);
    AddTone(b, 0.0f, Note(C4), 0.25f, {{1, 1, 0.5f}, {2, 0.35f, 0.35f}, {3, 0.12f, 0.25f}}, 0.35f);
    Room(b, 0.22f, 0.7f);
    return Finish(b, 0.2f, 0.6f);
}

// The spray can: an airy hiss with a faint flutter.
Buffer SprayLoop() {
    Rng rng(71);
    const size_t n = size_t(2.0f * kRate);
    Buffer hiss = Noise(n, rng);
    HighPass(hiss, 1800, 3);
    LowPass(hiss, 7500, 3);
    Buffer air = Noise(n, rng);
    LowPass(air, 500, 3);
    Buffer b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = hiss[i] * (1.0f + 0.06f * Cycles(i, n, 4)) + air[i] * 0.4f;
    Normalize(b, 0.45f);
    StartAtZeroCrossing(b);
    return b;
}

}  // namespace

void GenerateSounds(Output& out) {
    out.Wav("Sounds/click.wav", Click(), kRate);
    out.Wav("Sounds/pick.wav", Pick(), kRate);
    out.Wav("Sounds/snap.wav", Snap(), kRate);
    out.Wav("Sounds/wrong_drop.wav", WrongDrop(), kRate);
    out.Wav("Sounds/pot_break.wav", PotBreak(), kRate);
    out.Wav("Sounds/coin_tick.wav", CoinTick(), kRate);
    out.Wav("Sounds/sold_stamp.wav", SoldStamp(), kRate);
    out.Wav("Sounds/win_jingle.wav", WinJingle(), kRate);
    out.Wav("Sounds/logo_jingle.wav", LogoJingle(), kRate);
    out.Wav("Sounds/kiln_fire_loop.wav", KilnFireLoop(), kRate);
    out.Wav("Sounds/spray_loop.wav", SprayLoop(), kRate);
    // The screens: the coin counter, buying a special level, and not having the coins for it.
    out.Wav("Sounds/coin_count.wav", CoinCount(), kRate);
    out.Wav("Sounds/buy.wav", Buy(), kRate);
    out.Wav("Sounds/locked.wav", Locked(), kRate);
    out.Wav("Sounds/reveal.wav", Reveal(), kRate);
}

}  // namespace genassets
