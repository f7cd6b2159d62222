// Records saved to and loaded from a real store file.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/store/KeyValueStore.h"
#include "framework/services/KRSaver.h"
#include "framework/services/LineLinksData.h"
#include "framework/services/SaveData.h"
#include "tests/support/TempDir.h"

namespace {

using engine::KeyValueStore;
using engine::LogCapture;
using KR::KRSaver;
using KR::LineLinksData;
using KR::SaveData;

// Gives each test an empty store in its own temporary directory, so that records written by one
// test cannot satisfy another.
class KRSaverStore : public testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        // Logging stays on although the echo is off, because the tests read the messages through
        // LogCapture.
        engine::Log::SetEnabled(true);
        m_dir = m_tmp.Path();
        std::filesystem::create_directories(m_dir);
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs on a
        // store that did not open.
        ASSERT_TRUE(KeyValueStore::Open(m_dir));
        KeyValueStore::DeleteAll();
    }

    void TearDown() override {
        // Clearing here as well covers a test that stops early, which would otherwise leave a
        // foreign password set for the next one.
        engine::Settings::ClearOverrides();
        KeyValueStore::Close();
    }

    // Stores the encryption of any text, as a damaged or foreign save would leave it.
    static void StoreEncrypted(const std::string& key, const std::string& plainText) {
        // The current password is used, so the text decrypts correctly and a failed load can only
        // come from what the text says.
        KeyValueStore::SetString(key, KRSaver::Encrypt(plainText, KRSaver::PASSWORD()));
    }

    // Loads a record while discarding what a failed decryption prints on standard output. The log
    // is a separate channel, so a LogCapture around the call still sees its messages.
    template <class T>
    static std::unique_ptr<T> QuietLoad(std::string_view extend) {
        testing::internal::CaptureStdout();
        auto record = KRSaver::Load<T>(extend);
        testing::internal::GetCapturedStdout();
        return record;
    }

    testsupport::TempDir m_tmp;
    std::filesystem::path m_dir;
};

TEST_F(KRSaverStore, SavesUnderThePrefixedKeyAndLoadsBack) {
    EXPECT_EQ(KRSaver::PASSWORD(), "vemtrapsoul");
    SaveData data;
    data.m_lastLevelPlayed = 42;
    KRSaver::SetDirty(true);
    KRSaver::Save(data, SaveData::TAG);
    EXPECT_FALSE(KRSaver::IsDirty());

    std::string plain;
    // The key is the fixed prefix kr_savedata followed by the record's tag, with nothing between
    // them.
    ASSERT_TRUE(KRSaver::TryDecrypt(KeyValueStore::GetString("kr_savedataSaveData"), "vemtrapsoul", plain));
    EXPECT_EQ(plain, R"({"m_lastLevelPlayed":42})");

    auto loaded = KRSaver::Load<SaveData>("SaveData");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_lastLevelPlayed, 42);
}

TEST_F(KRSaverStore, ReopenedStoreStillHoldsTheRecord) {
    LineLinksData links;
    links.m_saveLvl = 3;
    links.m_cancelCount = -7;
    KRSaver::Save(links, LineLinksData::TAG);
    // Closing and opening again drops what is held in memory, so the record can only come back
    // from the file.
    KeyValueStore::Close();
    ASSERT_TRUE(KeyValueStore::Open(m_dir));

    auto loaded = KRSaver::Load<LineLinksData>("LineLinksData");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_saveLvl, 3);
    EXPECT_EQ(loaded->m_cancelCount, -7);
}

// Encryption draws a new IV for each save, so equal records give unequal texts. Stored texts
// therefore can't be compared to find out whether two records are the same.
TEST_F(KRSaverStore, TwoSavesOfOneRecordDifferAndBothLoad) {
    SaveData data;
    data.m_lastLevelPlayed = 9;
    KRSaver::Save(data, "A");
    KRSaver::Save(data, "B");
    EXPECT_NE(KeyValueStore::GetString("kr_savedataA"), KeyValueStore::GetString("kr_savedataB"));
    for (const char* extend : {"A", "B"}) {
        auto loaded = KRSaver::Load<SaveData>(extend);
        ASSERT_NE(loaded, nullptr) << extend;
        EXPECT_EQ(loaded->m_lastLevelPlayed, 9);
    }
}

TEST_F(KRSaverStore, FreshSaveDataStoresA44CharacterText) {
    std::string stored = KRSaver::GetStringData(SaveData{});
    // The 32 bytes fill 11 Base64 groups of three, the last one partly, and 11 * 4 = 44.
    EXPECT_EQ(stored.size(), 44u);                       // 23 bytes of JSON -> 8 IV + 24 cipher bytes
    EXPECT_FALSE(KeyValueStore::HasKey("kr_savedata"));  // GetStringData stores nothing
}

TEST_F(KRSaverStore, EmptyExtensionUsesThePrefixAlone) {
    SaveData data;
    data.m_lastLevelPlayed = 5;
    KRSaver::Save(data, "");
    EXPECT_TRUE(KeyValueStore::HasKey("kr_savedata"));
    auto loaded = KRSaver::Load<SaveData>("");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_lastLevelPlayed, 5);
}

TEST_F(KRSaverStore, MissingRecordLogsFirstLoadAndGivesNothing) {
    LogCapture log;
    EXPECT_EQ(KRSaver::Load<SaveData>("SaveData"), nullptr);
    EXPECT_TRUE(log.Contains("First load game m_data!"));
}

TEST_F(KRSaverStore, RecordUnderAnotherPasswordIsNotLoaded) {
    // The override covers the save only; once it is cleared, the load derives its key from the
    // normal password.
    engine::Settings::Override("savePassword", "otherpasswd");
    KRSaver::Save(SaveData{}, "SaveData");
    engine::Settings::ClearOverrides();
    LogCapture log;
    auto loaded = QuietLoad<SaveData>("SaveData");
    // A wrong key nearly always fails the padding check; if it passes, the text is not the record.
    EXPECT_EQ(loaded, nullptr);
    // Either level will do, because the failure may surface in the decryption or, by chance, only
    // when the text is parsed.
    EXPECT_GE(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 1);
}

// An empty password counts as a missing one. Save must then give up before it touches the store,
// and leave the dirty flag set so that the change is still known to be unsaved.
TEST_F(KRSaverStore, MissingPasswordSettingKeepsTheStoredRecord) {
    SaveData data;
    data.m_lastLevelPlayed = 11;
    KRSaver::Save(data, "SaveData");
    std::string before = KeyValueStore::GetString("kr_savedataSaveData");

    engine::Settings::Override("savePassword", "");
    KRSaver::SetDirty(true);
    LogCapture log;
    data.m_lastLevelPlayed = 12;
    KRSaver::Save(data, "SaveData");
    EXPECT_TRUE(log.Contains("password NULL"));
    EXPECT_TRUE(KRSaver::IsDirty());
    // Even a save of unchanged data would alter this text through its new IV, so equality proves
    // that nothing was written.
    EXPECT_EQ(KeyValueStore::GetString("kr_savedataSaveData"), before);
}

struct UnreadableCase {
    const char* name;
    std::string plainText;  // stored encrypted; empty string means a raw damaged value instead
    std::string raw;
};

// The parameter interface is added to the existing fixture, so these cases get the same opened and
// emptied store.
class KRSaverUnreadable : public KRSaverStore, public testing::WithParamInterface<UnreadableCase> {};

// Whatever makes a record unreadable, Load must return null without throwing and log the full key,
// so that the bad record can be found.
TEST_P(KRSaverUnreadable, IsLoggedAndGivesNothing) {
    if (GetParam().raw.empty()) {
        StoreEncrypted("kr_savedataSaveData", GetParam().plainText);
    } else {
        KeyValueStore::SetString("kr_savedataSaveData", GetParam().raw);
    }
    LogCapture log;
    EXPECT_EQ(QuietLoad<SaveData>("SaveData"), nullptr);
    EXPECT_TRUE(log.Contains("kr_savedataSaveData")) << "no log line names the record";
}

// The cases go from the outside in: the encoding, the cipher blob, the JSON syntax, the JSON type,
// and then the member's type and range. The truncated blob has 21 bytes, 8 of IV and 13 of cipher
// text, which is no whole number of 8-byte blocks. The limits are missed by exactly one, with
// 2147483648 above the largest 32-bit value and -2147483649 below the smallest.
INSTANTIATE_TEST_SUITE_P(
    StoredValues, KRSaverUnreadable,
    testing::Values(UnreadableCase{"NotBase64", "", "%%%%"},
                    UnreadableCase{"TruncatedBlob", "", "AAECAwQFBgchmGgFiUKukEHU+DY6"},
                    UnreadableCase{"NotJson", "hello", ""},
                    UnreadableCase{"TruncatedJson", R"({"m_lastLevelPlayed":4)", ""},
                    UnreadableCase{"JsonArray", "[1,2]", ""}, UnreadableCase{"JsonNumber", "7", ""},
                    UnreadableCase{"MemberIsText", R"({"m_lastLevelPlayed":"4"})", ""},
                    UnreadableCase{"MemberIsFraction", R"({"m_lastLevelPlayed":4.5})", ""},
                    UnreadableCase{"MemberAbove32Bits", R"({"m_lastLevelPlayed":2147483648})", ""},
                    UnreadableCase{"MemberBelow32Bits", R"({"m_lastLevelPlayed":-2147483649})", ""},
                    UnreadableCase{"MemberHuge", R"({"m_lastLevelPlayed":18446744073709551615})", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Records may come from a build with other members, so loading must not depend on the two sets
// matching. The default of m_saveLvl is -1 and not 0, which shows that a missing member keeps its
// initial value instead of being zeroed.
TEST_F(KRSaverStore, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    StoreEncrypted("kr_savedataLineLinksData", R"({"m_timer":30,"m_future":true})");
    auto links = KRSaver::Load<LineLinksData>("LineLinksData");
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(links->m_saveLvl, -1);
    EXPECT_EQ(links->m_percentage, 0);
    EXPECT_EQ(links->m_timer, 30);
    EXPECT_EQ(links->m_cancelCount, 0);

    // The smallest 32-bit value itself is still accepted, so the range check must include its
    // limits.
    StoreEncrypted("kr_savedataSaveData", R"({"m_lastLevelPlayed":-2147483648})");
    auto data = KRSaver::Load<SaveData>("SaveData");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_lastLevelPlayed, std::numeric_limits<std::int32_t>::min());
}

}  // namespace
