/*
 * Checks the saved player progress and settings against the key-value store behind them. The tests
 * call UserData and then read the raw keys, or write a raw key first to set up a state. Coins sit
 * behind a cache, so a raw write to their key goes unseen until the cache is reset, while the
 * vibration key is looked up afresh each time.
 */
#include <gtest/gtest.h>

#include "game/level/HapticFeedback.h"
#include "game/level/UserData.h"
#include "tests/support/GameFixture.h"

using engine::KeyValueStore;
using platform::HapticPulse;
using platform::Haptics;

class UserDataTest : public testsupport::GameTest {};

TEST_F(UserDataTest, FirstStartDefaults) {
    EXPECT_EQ(UserData::GetCoins(), 0);
    EXPECT_EQ(UserData::GetLastLevel(), 1);
    EXPECT_TRUE(UserData::IsVibrateOn());
    EXPECT_EQ(UserData::GetCurrLevelID(), "Level-1");
    for (int id = 0; id < 6; ++id) {
        EXPECT_FALSE(UserData::IsSpecialLevelUnlocked(id));
        EXPECT_FALSE(UserData::IsSpecialLevelFinished(id));
    }
    EXPECT_TRUE(KeyValueStore::All().empty()) << "reading writes nothing";
}

TEST_F(UserDataTest, CoinsNeverGoBelowZeroAndAreCached) {
    UserData::SetCoins(-5);
    // The fallback 99 differs from the expected 0, so a key that was never written fails here.
    EXPECT_EQ(KeyValueStore::GetInt("COINS_NUMBER", 99), 0);
    UserData::SetCoins(30);
    UserData::RemoveCoins(100);
    EXPECT_EQ(UserData::GetCoins(), 0);
    UserData::SetCoins(25);
    KeyValueStore::SetInt("COINS_NUMBER", 1000);  // behind the cache's back
    EXPECT_EQ(UserData::GetCoins(), 25);
    // The sum starts from the cached 25, not the stored 1000, and 25 + 5 = 30 replaces the 1000.
    UserData::AddCoins(5);
    EXPECT_EQ(KeyValueStore::GetInt("COINS_NUMBER", 0), 30);
    // A new run reads the store again.
    UserData::ResetCache();
    KeyValueStore::Close();
    KeyValueStore::Open(m_dir.Path());
    EXPECT_EQ(UserData::GetCoins(), 30);
}

TEST_F(UserDataTest, LevelsAndSpecialLevelKeys) {
    UserData::NextLevel();
    EXPECT_EQ(KeyValueStore::GetInt("LAST_LEVEL", 0), 2);
    // Levels are not clamped as coins are: -3 is appended to "Level-" as it stands.
    UserData::SetLastLevel(-3);
    EXPECT_EQ(UserData::GetCurrLevelID(), "Level--3");
    // Ids count from 0 but the keys count from 1.
    EXPECT_EQ(UserData::GetSpecialID(0), "SPECIAL_LEVEL_1");
    EXPECT_EQ(UserData::GetSpecialID(4), "SPECIAL_LEVEL_5");
    UserData::SetSpecialLevelUnlocked(1);
    EXPECT_EQ(KeyValueStore::GetInt("SPECIAL_LEVEL_2", -1), 1);
    EXPECT_TRUE(UserData::IsSpecialLevelUnlocked(1));
    EXPECT_FALSE(UserData::IsSpecialLevelFinished(1));
    // The stored value is 1 for unlocked and 2 for finished, so unlocking afterwards must not
    // lower 2 to 1.
    UserData::SetSpecialLevelFinished(2);
    UserData::SetSpecialLevelUnlocked(2);
    EXPECT_EQ(KeyValueStore::GetInt("SPECIAL_LEVEL_3", -1), 2) << "a finished level stays finished";
    EXPECT_TRUE(UserData::IsSpecialLevelUnlocked(2));
}

TEST_F(UserDataTest, VibrationSwitchGatesEveryPulse) {
    struct Case {
        int stored;
        int written;
        int pulses;
    };
    // Only 1 counts as on: 7 is switched to 1 as 0 is. The pulse comes only when the switch ends
    // up on.
    for (const Case& c : {Case{1, 0, 0}, Case{0, 1, 1}, Case{7, 1, 1}}) {
        SCOPED_TRACE(c.stored);
        Haptics::ClearRecords();
        KeyValueStore::SetInt("KR_VIBRATE", c.stored);
        UserData::SwitchVibrate();
        EXPECT_EQ(KeyValueStore::GetInt("KR_VIBRATE", -1), c.written);
        EXPECT_EQ(Haptics::Count(HapticPulse::Vibrate), c.pulses);
    }
    Haptics::ClearRecords();
    KeyValueStore::SetInt("KR_VIBRATE", 0);
    Potwise::HapticFeedback::Success();
    Potwise::HapticFeedback::Heavy();
    UserData::Vibrate();
    EXPECT_TRUE(Haptics::Records().empty());
    KeyValueStore::SetInt("KR_VIBRATE", 1);
    Potwise::HapticFeedback::Success();
    Potwise::HapticFeedback::Selection();
    ASSERT_EQ(Haptics::Records().size(), 2u);
    EXPECT_EQ(Haptics::Records()[0].pulse, HapticPulse::Success);
    EXPECT_EQ(Haptics::Records()[1].pulse, HapticPulse::Selection);
}
