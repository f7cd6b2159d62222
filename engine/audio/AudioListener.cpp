/*
 * Passes the overall volume and pause straight through to AudioDevice, which answers for both, so
 * no state is kept here.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioDevice.h"

namespace engine {

float AudioListener::Volume() {
    return AudioDevice::MasterVolume();
}

void AudioListener::SetVolume(float volume) {
    AudioDevice::SetMasterVolume(volume);
}

bool AudioListener::Pause() {
    return AudioDevice::IsPaused();
}

void AudioListener::SetPause(bool paused) {
    AudioDevice::SetPaused(paused);
}

}  // namespace engine
