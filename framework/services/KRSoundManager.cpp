/*
 * Forwards the click to KRAudioManager with a fixed set of arguments.
 */
#include "framework/services/KRSoundManager.h"

#include "framework/services/KRAudioManager.h"

namespace KR {

void KRSoundManager::Click() {
    KRAudioManager::Play("Click", 1.0f, 0.0f, false);
}

}  // namespace KR
