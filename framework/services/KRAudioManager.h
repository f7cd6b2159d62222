#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "framework/services/SoundDesc.h"

namespace KR {

// Plays the authored sounds by name on a ring of ten sources of its own. One manager per run: the
// first one survives scene changes, later ones remove themselves. The play and stop operations act
// on the live manager and are dropped silently when there is none, the sound switch is off or the
// name is not in the list.
class KRAudioManager : public engine::Component {
  public:
    static constexpr int SOURCE_COUNT = 10;

    inline static float m_volumeFactor = 1.0f;
    inline static engine::Ref<KRAudioManager> instance;

    // The sound list, searched in order (scene data).
    std::vector<SoundDesc> sounds;
    static void Fields(engine::FieldList<KRAudioManager>& f) { f.Add("sounds", &KRAudioManager::sounds); }
    // The ring of sources, all on this object, made before the first frame.
    std::vector<engine::Ref<engine::AudioSource>> m_audioSources;
    // Sounds started with looping on, and sounds started through PlayAndSave until they end: positions
    // in `sounds`. A looping sound can be listed more than once.
    std::vector<int> m_loopAudios;
    std::vector<int> m_playingAudios;
    // Plays so far; picks the next source of the ring.
    int32_t m_audioSourceIndex = 0;
    // How often each sound has started in this run (the state dump's "audio" section).
    std::map<std::string, int> m_playedCounts;

    static float VolumeFactor() { return m_volumeFactor; }
    static void SetVolumeFactor(float factor) { m_volumeFactor = factor; }

    // factor multiplies the volume; delay is in seconds (0 or less plays now); loop repeats until stopped.
    static void Play(const std::string& sound, float factor = 1.0f, float delay = 0.0f, bool loop = false);
    // The same, and the sound is remembered until it ends, so that StopSound can stop it.
    static void PlayAndSave(const std::string& sound, float factor = 1.0f, float delay = 0.0f,
                            bool loop = false);
    // Plays one of count variants named sound01, sound02, ... (count 1 or more).
    static void PlayRandom(const std::string& sound, int count, float factor = 1.0f, float delay = 0.0f,
                           bool loop = false);
    // sound followed by a random number from 1 to count, without leading zeros.
    static std::string Random(const std::string& sound, int count);
    static void ButtonClicked();

    // Stops the first looping sound of that name.
    static void StopLoopSound(const std::string& s);
    // Stops one sound: the first remembered, else the first looping one, whose name is s (or, with
    // isContains, contains s).
    static void StopSound(const std::string& s, bool isContains = false);
    // Stops every looping sound; remembered one-shots play on.
    static void StopAllSounds();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    SoundDesc* PlayInternal(const std::string& sound, float factor, float delay, bool loop);
    void StopLoops();
    static void StopSource(SoundDesc& entry);

    bool m_isInstance = false;
};

}  // namespace KR
