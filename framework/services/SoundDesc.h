#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/FieldList.h"
#include "engine/object/Object.h"

namespace KR {

// One authored sound of the audio manager's list. Every field but `source` is scene data.
struct SoundDesc {
    // Compared exactly (case-sensitive) when a sound is asked for.
    std::string name;
    std::shared_ptr<engine::AudioClip> clip;
    float volume = 1.0f;
    // Relative spread of the volume and pitch per play.
    float volumeVariance = 0.0f;
    float pitch = 1.0f;
    float pitchVariance = 0.0f;
    // The source the sound last played on; set by the manager.
    engine::Ref<engine::AudioSource> source;

    static void Fields(engine::FieldList<SoundDesc>& f) {
        f.Required("name", &SoundDesc::name)
            .Required("clip", &SoundDesc::clip)
            .Add("volume", &SoundDesc::volume)
            .Add("volumeVariance", &SoundDesc::volumeVariance)
            .Add("pitch", &SoundDesc::pitch)
            .Add("pitchVariance", &SoundDesc::pitchVariance);
    }

    // Plays on `source` with the volume scaled by vFactor, after delay seconds (0 or less: now).
    // A source whose volume is zero stays silent: it is left as it is.
    void Play(float vFactor, float delay, bool loop);
};

}  // namespace KR
