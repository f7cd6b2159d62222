#pragma once

#include <string>

// The player's progress between launches: coins, the next normal level, the vibration switch and the
// state of each special level, kept in plain integer keys of the persistent store. Every write goes to
// the store at once. Static members only; never instantiated.
class UserData {
  public:
    static constexpr const char* COINS_NUMBER = "COINS_NUMBER";
    static constexpr const char* LAST_LEVEL = "LAST_LEVEL";
    static constexpr const char* KR_VIBRATE = "KR_VIBRATE";
    static constexpr const char* LEVEL_PREFIX = "Level-{0}";
    static constexpr const char* SPECIAL_LEVEL = "SPECIAL_LEVEL_{0}";

    UserData() = delete;

    static int GetCoins();
    static void SetCoins(int coins);
    static void AddCoins(int add);
    static void RemoveCoins(int remove);

    static void SwitchVibrate();
    static void Vibrate();
    static bool IsVibrateOn();

    static int GetLastLevel();
    static void SetLastLevel(int lvl);
    static void NextLevel();
    static std::string GetCurrLevelID();

    static std::string GetSpecialID(int id);
    static bool IsSpecialLevelUnlocked(int id);
    static bool IsSpecialLevelFinished(int id);
    static void SetSpecialLevelUnlocked(int id);
    static void SetSpecialLevelFinished(int id);

    // The coin cache starts empty again (a new run in the same process: tests, the headless runner).
    static void ResetCache();

  private:
    // The coin balance as last read or written; -1 until the first read.
    static int _coins;
};
