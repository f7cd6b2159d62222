/*
 * Keeps the player's progress by reading and writing the key-value store directly. Coins are also
 * cached in _coins, so repeated reads skip the store. Each special level holds one of three states
 * under a key built from its index.
 */
#include "game/level/UserData.h"

#include <string>

#include "engine/store/KeyValueStore.h"
#include "platform/haptics/Haptics.h"

using engine::KeyValueStore;

namespace {

// "{0}" in a key pattern replaced by a plain decimal integer.
std::string Format(const char* pattern, int value) {
    // The pattern must contain "{0}"; without it find gives npos and replace throws.
    std::string text(pattern);
    text.replace(text.find("{0}"), 3, std::to_string(value));
    return text;
}

constexpr int kLocked = 0;
constexpr int kUnlocked = 1;
constexpr int kFinished = 2;

}  // namespace

int UserData::_coins = -1;

int UserData::GetCoins() {
    if (_coins == -1)
        _coins = KeyValueStore::GetInt(COINS_NUMBER, 0);
    return _coins;
}

// Negative balances become 0, so removing 50 from 30 leaves 0, and the cache never takes the -1
// that means "not read yet" from here.
void UserData::SetCoins(int coins) {
    if (coins < 0)
        coins = 0;
    _coins = coins;
    KeyValueStore::SetInt(COINS_NUMBER, coins);
}

void UserData::AddCoins(int add) {
    SetCoins(GetCoins() + add);
}

void UserData::RemoveCoins(int remove) {
    SetCoins(GetCoins() - remove);
}

void UserData::SwitchVibrate() {
    int current = KeyValueStore::GetInt(KR_VIBRATE, 1);
    KeyValueStore::SetInt(KR_VIBRATE, current == 1 ? 0 : 1);
    // Pulses after the write, so switching on is felt at once and switching off stays silent.
    Vibrate();
}

void UserData::Vibrate() {
    if (IsVibrateOn())
        platform::Haptics::Pulse(platform::HapticPulse::Vibrate);
}

bool UserData::IsVibrateOn() {
    return KeyValueStore::GetInt(KR_VIBRATE, 1) == 1;
}

int UserData::GetLastLevel() {
    return KeyValueStore::GetInt(LAST_LEVEL, 1);
}

void UserData::SetLastLevel(int lvl) {
    KeyValueStore::SetInt(LAST_LEVEL, lvl);
}

void UserData::NextLevel() {
    SetLastLevel(GetLastLevel() + 1);
}

std::string UserData::GetCurrLevelID() {
    return Format(LEVEL_PREFIX, GetLastLevel());
}

// Ids count from 0 and keys from 1: id 0 gives SPECIAL_LEVEL_1.
std::string UserData::GetSpecialID(int id) {
    return Format(SPECIAL_LEVEL, id + 1);
}

// A finished level counts as unlocked too.
bool UserData::IsSpecialLevelUnlocked(int id) {
    return KeyValueStore::GetInt(GetSpecialID(id), kLocked) != kLocked;
}

bool UserData::IsSpecialLevelFinished(int id) {
    return KeyValueStore::GetInt(GetSpecialID(id), kLocked) == kFinished;
}

// The test keeps a finished level from falling back to merely unlocked.
void UserData::SetSpecialLevelUnlocked(int id) {
    if (!IsSpecialLevelFinished(id))
        KeyValueStore::SetInt(GetSpecialID(id), kUnlocked);
}

void UserData::SetSpecialLevelFinished(int id) {
    KeyValueStore::SetInt(GetSpecialID(id), kFinished);
}

void UserData::ResetCache() {
    _coins = -1;
}
