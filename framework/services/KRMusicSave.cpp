/*
 * Loads, flips and stores the two audio switches; each toggle saves at once, so Init finds the
 * same state on the next start.
 */
#include "framework/services/KRMusicSave.h"

#include "engine/audio/AudioListener.h"
#include "engine/store/KeyValueStore.h"

namespace KR {

using engine::AudioListener;
using engine::KeyValueStore;

void KRMusicSave::Init() {
    SoundIsOn = KeyValueStore::GetInt(SOUND_ON, 1) == 1;
    MusicIsOn = KeyValueStore::GetInt(MUSIC_ON, 1) == 1;
    AudioListener::SetPause(!SoundIsOn);
}

void KRMusicSave::ToggleSound() {
    SoundIsOn = !SoundIsOn;
    KeyValueStore::SetInt(SOUND_ON, SoundIsOn ? 1 : 0);
    AudioListener::SetPause(!SoundIsOn);
}

// Unlike the sound switch, this leaves the listener alone, as pausing it would silence effects
// too.
void KRMusicSave::ToggleMusic() {
    MusicIsOn = !MusicIsOn;
    KeyValueStore::SetInt(MUSIC_ON, MusicIsOn ? 1 : 0);
}

}  // namespace KR
