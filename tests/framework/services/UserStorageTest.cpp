/*
 * Takes the user storage through repeated application starts and checks what it leaves in the
 * key-value store. StartApp resets the engine and builds a new storage object while the store
 * keeps its contents, so a second call acts as a later start. The save records lie in the store as
 * encrypted text, beside plain entries such as the run counter and the leaderboard scores.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/store/KeyValueStore.h"
#include "framework/services/KRSaver.h"
#include "framework/services/UserStorage.h"
#include "tests/support/GameFixture.h"

using engine::GameObject;
using engine::KeyValueStore;

class UserStorageTest : public testsupport::GameTest {
  protected:
    // One start of the application: a scene holding the storage, one frame.
    UserStorage* StartApp() {
        // The reset begins a new run, so callers must go on with the returned pointer and not one
        // from an earlier start.
        engine::Engine::Reset(7);
        UserStorage* storage = GameObject::Create("Storage")->AddComponent<UserStorage>();
        Frames(1);
        return storage;
    }
};

TEST_F(UserStorageTest, FirstStartWritesBothRecordsAndCountsRuns) {
    engine::LogCapture log;
    UserStorage* storage = StartApp();
    EXPECT_TRUE(log.Contains("First load game m_data!"));
    // The plain JSON has 23 characters, so a length of 44 shows that the encrypted form is stored.
    EXPECT_EQ(KeyValueStore::GetString("kr_savedataSaveData").size(), 44u);
    EXPECT_FALSE(KeyValueStore::GetString("kr_savedataLineLinksData").empty());
    EXPECT_EQ(storage->m_nRunApp, 1);
    EXPECT_EQ(UserStorage::Data(), storage->GetData());
    storage = StartApp();
    EXPECT_EQ(storage->m_nRunApp, 2);
    EXPECT_EQ(KeyValueStore::GetInt("RunApp", 0), 2);
}

TEST_F(UserStorageTest, StoredRecordsLoadAndAreNotRewrittenUnlessDirty) {
    UserStorage* storage = StartApp();
    storage->GetData()->m_lastLevelPlayed = 9;
    // Assigning the field does not mark the record as changed, so the flag is set by hand before
    // Save.
    KR::SaveData::IsDirty = true;
    storage->Save();
    std::string stored = KeyValueStore::GetString("kr_savedataSaveData");
    storage = StartApp();
    EXPECT_EQ(storage->GetData()->GetLastLevelPlayed(), 9);
    EXPECT_EQ(KeyValueStore::GetString("kr_savedataSaveData"), stored)
        << "a readable record is not rewritten";
}

TEST_F(UserStorageTest, UnreadableRecordIsReplacedByDefaults) {
    KeyValueStore::SetString("kr_savedataSaveData", "not a record");
    UserStorage* storage = StartApp();
    EXPECT_EQ(storage->GetData()->GetLastLevelPlayed(), 0);
    std::string plain;
    // Decrypting the stored text shows that the defaults were written back, not just used in
    // memory.
    ASSERT_TRUE(KR::KRSaver::TryDecrypt(KeyValueStore::GetString("kr_savedataSaveData"),
                                        KR::KRSaver::PASSWORD(), plain));
    EXPECT_EQ(plain, "{\"m_lastLevelPlayed\":0}");
}

TEST_F(UserStorageTest, ResetDataDeletesEveryKeyOfTheApplication) {
    UserStorage* storage = StartApp();
    // This key belongs to neither save record, so its removal shows that the whole store is
    // emptied.
    KeyValueStore::SetInt("COINS_NUMBER", 50);
    storage->ResetData();
    EXPECT_TRUE(KeyValueStore::All().empty());
    storage = StartApp();
    EXPECT_FALSE(KeyValueStore::GetString("kr_savedataSaveData").empty());
    // The run counter was deleted with the rest, so counting begins again at 1.
    EXPECT_EQ(storage->m_nRunApp, 1);
}

TEST_F(UserStorageTest, LeaderboardsKeepTheBestScore) {
    UserStorage* storage = StartApp();
    // The name serves as the store key of the score, and entry 0 belongs to TOP_STAR.
    storage->m_leaderboardNames[0] = "best_stars";
    storage->SubmitLeaderboard(UserStorage::LEADERBOARD::TOP_STAR, 10);
    storage->SubmitLeaderboard(UserStorage::LEADERBOARD::TOP_STAR, 4);
    EXPECT_EQ(storage->GetLeaderboard(UserStorage::LEADERBOARD::TOP_STAR), 10);
    EXPECT_EQ(KeyValueStore::GetInt("best_stars", 0), 10);
    EXPECT_EQ(storage->GetLeaderboard(UserStorage::LEADERBOARD::LEADERBOARD3), 0);
}
