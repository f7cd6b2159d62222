#pragma once

#include "platform/haptics/Haptics.h"

namespace Potwise {

// Every haptic pulse the game gives goes through here: it asks the progress store's vibration switch
// first, so the one switch silences all vibration of the game.
class HapticFeedback {
  public:
    static void Light() { Pulse(platform::HapticPulse::Light); }
    static void Medium() { Pulse(platform::HapticPulse::Medium); }
    static void Heavy() { Pulse(platform::HapticPulse::Heavy); }
    static void Selection() { Pulse(platform::HapticPulse::Selection); }
    static void Success() { Pulse(platform::HapticPulse::Success); }
    static void Warning() { Pulse(platform::HapticPulse::Warning); }
    static void Failure() { Pulse(platform::HapticPulse::Failure); }
    static void Default() { Pulse(platform::HapticPulse::Default); }
    static void Vibrate() { Pulse(platform::HapticPulse::Vibrate); }

    static void Pulse(platform::HapticPulse pulse);
};

}  // namespace Potwise
