#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The audio output. It opens the system's default device when first needed; a machine without one
// gets a logged refusal once and silent sources that still keep time. Tests can render into memory
// instead (the loopback device).
class AudioDevice {
  public:
    // Opens the output if nothing is open yet: the named device, or the system's default when the name
    // is empty. False when there is no output.
    static bool EnsureOpen();
    // The device to open from now on (empty: the default); takes effect at the next open.
    static void SetDeviceName(const std::string& name);
    static bool IsOpen();
    // Renders into memory at the frequency, 16-bit stereo; replaces whatever was open.
    static bool OpenLoopback(int frequency = 44100);
    static bool IsLoopback();
    // Mixes the next frames of the loopback device into out (2 samples per frame).
    static bool RenderLoopback(int16_t* out, int frames);
    // Closes the output; sources and clips set themselves up again on the next open.
    static void Close();

    // Pauses the whole output: every source falls silent where it is and resumes from there.
    static void SetPaused(bool paused);
    static bool IsPaused();
    // Master volume of everything heard, 0 to 1.
    static void SetMasterVolume(float volume);
    static float MasterVolume();

    // Changes with every open, so objects made for an earlier device know to make themselves again.
    static int Generation();
};

}  // namespace engine
