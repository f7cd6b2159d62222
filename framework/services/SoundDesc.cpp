/*
 * Configures the audio source held by a sound description and starts it, at once or delayed.
 */
#include "framework/services/SoundDesc.h"

#include <limits>

#include "engine/core/Random.h"

namespace KR {

using engine::Random;

void SoundDesc::Play(float vFactor, float delay, bool loop) {
    engine::AudioSource* s = source.Get();
    if (!s)
        return;
    if (s->Volume() <= std::numeric_limits<float>::denorm_min())
        return;
    // A variance is the full width of the spread: 0.2 gives a random factor between 0.9 and 1.1.
    s->SetVolume(volume * (1.0f + Random::Range(-volumeVariance / 2.0f, volumeVariance / 2.0f)) * vFactor);
    s->SetClip(clip);
    s->SetPitch(pitch * (1.0f + Random::Range(-pitchVariance / 2.0f, pitchVariance / 2.0f)));
    s->SetLoop(loop);
    if (delay <= 0.0f)
        s->Play();
    else
        s->PlayDelayed(delay);
}

}  // namespace KR
