/*
 * Registers AudioSource under a name and pairs each stored member with a string, so changing a
 * string changes what scene and prefab files must contain.
 */
#include "engine/audio/AudioKinds.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/FieldList.h"

namespace engine {

void AudioSource::Fields(FieldList<AudioSource>& f) {
    f.Add("m_clip", &AudioSource::m_clip)
        .Add("m_volume", &AudioSource::m_volume)
        .Add("m_pitch", &AudioSource::m_pitch)
        .Add("m_loop", &AudioSource::m_loop)
        .Add("m_playOnAwake", &AudioSource::playOnAwake);
}

void RegisterAudioKinds() {
    RegisterKind<AudioSource>("AudioSource");
}

}  // namespace engine
