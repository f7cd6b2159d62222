#pragma once

#include <memory>

#include "engine/object/Component.h"
#include "engine/object/NotCopied.h"

namespace engine {
template <class S>
class FieldList;
}  // namespace engine

namespace engine {

class AudioClip;
struct AudioSourceVoice;

// Plays a clip with a volume, a pitch and looping, now or after a delay. Sources are heard the same
// wherever they stand. Without an audio output a source is silent but still reports playing for as
// long as its clip would last.
class AudioSource : public Component {
  public:
    // The authored fields, for scene and prefab files.
    static void Fields(FieldList<AudioSource>& f);

    // Plays the clip when the source becomes enabled.
    bool playOnAwake = true;

    AudioSource();
    ~AudioSource() override;
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource& other);

    const std::shared_ptr<AudioClip>& Clip() const { return m_clip; }
    void SetClip(std::shared_ptr<AudioClip> clip);
    // 0 to 1.
    float Volume() const { return m_volume; }
    void SetVolume(float volume);
    // 1 plays as recorded; 0 to 3.
    float Pitch() const { return m_pitch; }
    void SetPitch(float pitch);
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop);

    // Starts the clip from its beginning, cutting off whatever this source played.
    void Play();
    // Starts it after the delay in seconds (real time; 0 or less plays now). Counts as playing meanwhile.
    void PlayDelayed(float delay);
    void Stop();
    bool IsPlaying() const;

    void OnEnable() override;
    void OnDisable() override;

    // Frame loop: starts delayed sources whose time has come.
    static void UpdateDelayed();

  private:
    AudioSourceVoice& Voice();
    unsigned int DeviceSource();
    void ApplySettings();
    void StartNow();

    std::shared_ptr<AudioClip> m_clip;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    bool m_loop = false;
    NotCopied<AudioSourceVoice> m_voice;
};

}  // namespace engine
