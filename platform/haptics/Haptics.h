#pragma once

#include <string>
#include <vector>

namespace platform {

enum class HapticPulse { Light, Medium, Heavy, Selection, Success, Warning, Failure, Default, Vibrate };

const char* HapticPulseName(HapticPulse pulse);

// The phone's vibrator, as a desktop stand-in: every pulse is recorded (with its frame) so testers and
// tests can see it; the desktop backend may also rumble a gamepad from the same record.
class Haptics {
  public:
    struct Record {
        HapticPulse pulse;
        int frame;
    };

    static void Pulse(HapticPulse pulse);
    static const std::vector<Record>& Records();
    static int Count(HapticPulse pulse);
    static void ClearRecords();
};

}  // namespace platform
