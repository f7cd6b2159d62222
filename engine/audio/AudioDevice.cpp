/*
 * Keeps one OpenAL output for the process, either a real device or a loopback that renders into
 * memory. EnsureOpen and OpenLoopback both finish in Activate, which makes the context current and
 * applies the stored volume and pause. Those settings live apart from the device, so they can be
 * set before it opens and they survive Close. The generation number tells holders of OpenAL
 * objects when theirs have become stale.
 */
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

struct DeviceState {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    bool refused = false;  // the default device failed; not tried again until Close
    // The state asked for by the caller; devicePaused is the state last applied to the open
    // device, and ApplyPause acts only when the two differ.
    bool paused = false;
    bool devicePaused = false;
    bool muted = false;  // pausing without the pause extension
    float volume = 1.0f;
    // Rises at each activation and at each Close, so it never returns to the value stored with an
    // old buffer.
    int generation = 0;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    std::string deviceName;
};

DeviceState& State() {
    return Runtime::Process<DeviceState>(Runtime::ProcessSlot::AudioDevice);
}

void ApplyGain() {
    DeviceState& s = State();
    if (s.device)
        alListenerf(AL_GAIN, s.muted ? 0.0f : s.volume);
}

void ApplyPause() {
    DeviceState& s = State();
    if (!s.device || s.paused == s.devicePaused)
        return;
    if (alcIsExtensionPresent(s.device, "ALC_SOFT_pause_device")) {
        // Extension functions are looked up at run time; if either one is not found, the muting
        // below takes over.
        auto pause =
            reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(s.device, "alcDevicePauseSOFT"));
        auto resume =
            reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(s.device, "alcDeviceResumeSOFT"));
        if (pause && resume) {
            s.paused ? pause(s.device) : resume(s.device);
            s.devicePaused = s.paused;
            return;
        }
    }
    // Without the extension the listener is muted instead; sources keep running.
    s.muted = s.paused;
    // The volume itself is left alone, so resuming restores it: at 0.6 the gain goes to 0 and back
    // to 0.6.
    ApplyGain();
    s.devicePaused = s.paused;
}

// Takes over the device: on failure it is closed here, and the caller must not use it again.
bool Activate(ALCdevice* device, const ALCint* attributes, bool loopback) {
    DeviceState& s = State();
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        Log::System(LogLevel::Error, "Audio output could not be started; sounds will be silent");
        return false;
    }
    s.device = device;
    s.context = context;
    s.loopback = loopback;
    // A new device starts out running and audible, whatever the last one was doing. These resets
    // must come before ApplyPause, which then carries over a pause requested earlier.
    s.devicePaused = false;
    s.muted = false;
    ++s.generation;
    ApplyGain();
    ApplyPause();
    return true;
}

}  // namespace

bool AudioDevice::EnsureOpen() {
    DeviceState& s = State();
    if (s.device)
        return true;
    if (s.refused)
        return false;
    // A null name asks OpenAL for its default device.
    ALCdevice* device = alcOpenDevice(s.deviceName.empty() ? nullptr : s.deviceName.c_str());
    if (!device) {
        s.refused = true;
        Log::System(LogLevel::Error, "No audio output device could be opened; sounds will be silent");
        return false;
    }
    if (!Activate(device, nullptr, false)) {
        s.refused = true;
        return false;
    }
    return true;
}

// An open device is kept; the name counts from the next opening. Clearing the refusal gives the
// new name a try.
void AudioDevice::SetDeviceName(const std::string& name) {
    State().deviceName = name;
    State().refused = false;
}

bool AudioDevice::IsOpen() {
    return State().device != nullptr;
}

// Any current output is closed first, so after a failure no device is open. Close also lifts an
// earlier refusal, so EnsureOpen may then try a real device.
bool AudioDevice::OpenLoopback(int frequency) {
    Close();
    DeviceState& s = State();
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        Log::System(LogLevel::Error, "The audio library cannot render into memory (no ALC_SOFT_loopback)");
        return false;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    s.renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* device = open ? open(nullptr) : nullptr;
    if (!device || !s.renderSamples) {
        Log::System(LogLevel::Error, "The loopback audio device could not be opened");
        return false;
    }
    // Pairs of key and value, ended by 0. The format is fixed to 16-bit stereo, so RenderLoopback
    // writes two values per frame: 512 frames need room for 1024.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 frequency,
                                 0};
    return Activate(device, attributes, true);
}

bool AudioDevice::IsLoopback() {
    return State().device && State().loopback;
}

bool AudioDevice::RenderLoopback(int16_t* out, int frames) {
    DeviceState& s = State();
    if (!IsLoopback() || frames <= 0)
        return false;
    s.renderSamples(s.device, out, frames);
    return true;
}

void AudioDevice::Close() {
    DeviceState& s = State();
    if (s.device) {
        // The context is released before it is destroyed, and destroyed before its device is
        // closed. Volume, requested pause and device name are kept for the next opening.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(s.context);
        alcCloseDevice(s.device);
    }
    s.device = nullptr;
    s.context = nullptr;
    s.loopback = false;
    s.refused = false;
    s.devicePaused = false;
    ++s.generation;
}

void AudioDevice::SetPaused(bool paused) {
    // Stored even with no device open; Activate applies it later.
    State().paused = paused;
    ApplyPause();
}

bool AudioDevice::IsPaused() {
    return State().paused;
}

void AudioDevice::SetMasterVolume(float volume) {
    State().volume = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
    ApplyGain();
}

float AudioDevice::MasterVolume() {
    return State().volume;
}

int AudioDevice::Generation() {
    return State().generation;
}

}  // namespace engine
