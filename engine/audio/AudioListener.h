#pragma once

namespace engine {

// What the player hears as a whole: the master volume, and pausing all output (every source, whoever
// owns it, falls silent and later resumes where it was).
class AudioListener {
  public:
    static float Volume();
    static void SetVolume(float volume);
    static bool Pause();
    static void SetPause(bool paused);
};

}  // namespace engine
