#pragma once

namespace KR {

// The player's sound and music switches, kept in the key-value store (1 = on; an absent key is on).
// With sound off every sound request is dropped and the whole audio output is paused.
class KRMusicSave {
  public:
    static constexpr const char* MUSIC_ON = "MUSIC_ON";
    static constexpr const char* SOUND_ON = "SOUND_ON";

    inline static bool SoundIsOn = true;
    // Stored and toggled; nothing in this game plays music by it.
    inline static bool MusicIsOn = true;

    // Reads both switches and pauses or resumes the audio output to match the sound switch.
    static void Init();
    static void ToggleSound();
    static void ToggleMusic();
};

}  // namespace KR
