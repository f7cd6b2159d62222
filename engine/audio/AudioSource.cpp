/*
 * Plays clips through OpenAL while keeping a clock of its own, so a source without a device still
 * starts, lasts and ends on time. Play and PlayDelayed both stop what ran before and end in
 * StartNow, the delayed one by way of a shared list that a BeginFrame hook walks. A device source
 * id counts only while its stored generation matches AudioDevice::Generation(), because ids from
 * an earlier device mean nothing to the current one.
 */
#include "engine/audio/AudioSource.h"

#include <AL/al.h>

#include <algorithm>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"

namespace engine {

// The playing side of a source: its device source, and the clock of a delayed or silent play.
struct AudioSourceVoice {
    ALuint source = 0;
    int generation = -1;
    bool pending = false;  // waiting for a delayed start
    double startAt = 0.0;
    bool playing = false;  // started and not stopped (the clock of a silent play)
    bool audible = false;  // handed to the device
    double endsAt = 0.0;
};

namespace {

struct Scheduler {
    std::vector<AudioSource*> delayed;
    int hook = 0;
};

// Built on first use and never deleted, so a source destroyed during program exit can still
// unschedule itself. A reset empties the list and zeroes the hook, which lets the next PlayDelayed
// install a new one.
Scheduler& Delayed() {
    static Scheduler* scheduler = [] {
        auto* s = new Scheduler();
        Engine::AddResetListener([s] {
            s->delayed.clear();
            if (s->hook)
                Engine::RemoveHook(s->hook);
            s->hook = 0;
        });
        return s;
    }();
    return *scheduler;
}

void Unschedule(AudioSource* source) {
    auto& list = Delayed().delayed;
    list.erase(std::remove(list.begin(), list.end(), source), list.end());
}

double Now() {
    return Time::RealtimeSinceStartup();
}

}  // namespace

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
    if (!m_voice)
        return;
    // The list holds raw pointers, so an entry left behind would have UpdateDelayed call into a
    // destroyed source.
    Unschedule(this);
    if (m_voice->source && m_voice->generation == AudioDevice::Generation()) {
        alSourceStop(m_voice->source);
        alDeleteSources(1, &m_voice->source);
    }
}

// Copies the settings but not m_voice, so two sources never share a device source or a running
// clock.
AudioSource& AudioSource::operator=(const AudioSource& other) {
    Component::operator=(other);
    playOnAwake = other.playOnAwake;
    m_clip = other.m_clip;
    m_volume = other.m_volume;
    m_pitch = other.m_pitch;
    m_loop = other.m_loop;
    return *this;
}

AudioSourceVoice& AudioSource::Voice() {
    if (!m_voice)
        m_voice.reset(new AudioSourceVoice());
    return *m_voice;
}

// Returns the current id or makes a new one; 0 means no output or no free source, and StartNow
// then plays silently.
unsigned int AudioSource::DeviceSource() {
    AudioSourceVoice& v = Voice();
    if (v.source && v.generation == AudioDevice::Generation())
        return v.source;
    v.source = 0;
    if (!AudioDevice::EnsureOpen())
        return 0;
    // Clears any earlier error, so the check below reports on alGenSources alone.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR)
        return 0;
    // Heard the same wherever it stands.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    v.source = source;
    v.generation = AudioDevice::Generation();
    return source;
}

void AudioSource::ApplySettings() {
    if (!m_voice || !m_voice->source || m_voice->generation != AudioDevice::Generation())
        return;
    alSourcef(m_voice->source, AL_GAIN, m_volume);
    // OpenAL wants a pitch above zero, so pitch 0 plays at a hundredth of normal speed.
    alSourcef(m_voice->source, AL_PITCH, std::max(m_pitch, 0.01f));
    alSourcei(m_voice->source, AL_LOOPING, m_loop ? AL_TRUE : AL_FALSE);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == m_clip)
        return;
    // OpenAL refuses to swap the buffer of a playing source or to delete one still attached, hence
    // the order: stop, detach, then release the clip.
    Stop();
    if (m_voice && m_voice->source && m_voice->generation == AudioDevice::Generation())
        alSourcei(m_voice->source, AL_BUFFER, 0);
    m_clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    ApplySettings();
}

void AudioSource::SetPitch(float pitch) {
    m_pitch = std::clamp(pitch, 0.0f, 3.0f);
    ApplySettings();
}

void AudioSource::SetLoop(bool loop) {
    m_loop = loop;
    ApplySettings();
}

void AudioSource::Play() {
    Stop();
    StartNow();
}

// Starts the clock before trying the device, so a missing source or buffer leaves a silent play
// that still ends on time.
void AudioSource::StartNow() {
    if (!m_clip)
        return;
    AudioSourceVoice& v = Voice();
    v.playing = true;
    v.audible = false;
    // A 2 s clip lasts 1 s at pitch 2; at pitch 0 the floor avoids a division by zero and gives
    // 200 s.
    v.endsAt = Now() + m_clip->Length() / std::max(m_pitch, 0.01f);
    ALuint source = DeviceSource();
    ALuint buffer = source ? m_clip->Buffer() : 0;
    if (!buffer)
        return;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    ApplySettings();
    alSourcePlay(source);
    v.audible = true;
}

void AudioSource::PlayDelayed(float delay) {
    if (delay <= 0.0f) {
        Play();
        return;
    }
    Stop();
    if (!m_clip)
        return;
    AudioSourceVoice& v = Voice();
    v.pending = true;
    v.startAt = Now() + delay;
    Scheduler& s = Delayed();
    s.delayed.push_back(this);
    // One hook serves all delayed sources and stays installed until a reset.
    if (!s.hook)
        s.hook = Engine::AddHook(FramePhase::BeginFrame, [] { UpdateDelayed(); });
}

void AudioSource::UpdateDelayed() {
    auto due = Delayed().delayed;  // copy: starting may change the list
    double now = Now();
    for (AudioSource* source : due) {
        AudioSourceVoice& v = source->Voice();
        if (!v.pending || now < v.startAt)
            continue;
        // StartNow leaves pending alone; if it stayed set, IsPlaying would report true until the
        // next Stop.
        v.pending = false;
        Unschedule(source);
        source->StartNow();
    }
}

void AudioSource::Stop() {
    if (!m_voice)
        return;
    AudioSourceVoice& v = *m_voice;
    if (v.pending)
        Unschedule(this);
    v.pending = false;
    v.playing = false;
    if (v.source && v.generation == AudioDevice::Generation())
        alSourceStop(v.source);
}

bool AudioSource::IsPlaying() const {
    if (!m_voice)
        return false;
    const AudioSourceVoice& v = *m_voice;
    if (v.pending)
        return true;
    if (!v.playing)
        return false;
    if (v.source && v.generation == AudioDevice::Generation()) {
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING || state == AL_PAUSED)
            return true;
        // With a buffer the device's stopped state is final; without one nothing was handed over,
        // so the clock below decides.
        if (m_clip && m_clip->Buffer())
            return false;
    }
    // Silent: playing for as long as the clip would last.
    return m_loop || Now() < v.endsAt;
}

void AudioSource::OnEnable() {
    if (playOnAwake && m_clip)
        Play();
}

void AudioSource::OnDisable() {
    // The position is not kept, so with playOnAwake set, enabling again starts the clip from its
    // beginning.
    Stop();
}

}  // namespace engine
