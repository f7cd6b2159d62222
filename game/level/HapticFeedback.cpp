/*
 * Forwards a pulse only while vibration is on, asking anew each time.
 */
#include "game/level/HapticFeedback.h"

#include "game/level/UserData.h"

namespace Potwise {

void HapticFeedback::Pulse(platform::HapticPulse pulse) {
    if (UserData::IsVibrateOn())
        platform::Haptics::Pulse(pulse);
}

}  // namespace Potwise
