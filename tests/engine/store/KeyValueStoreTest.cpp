/*
 * Checks what KeyValueStore promises its callers: values come back with their kind, absent keys
 * give the default, and writes and deletions survive closing and reopening. ValueCases is the
 * shared table for the round trip; Set picks the setter from the kind held in the variant and
 * ExpectStored reads back with the matching getter. Without Open the store works in memory, and
 * with it in a SQLite file, so the round trip runs in both states. The last test looks at the file
 * through a separate SQLite connection.
 */
#include <cmath>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace {

using engine::KeyValueStore;
using Value = std::variant<int, float, std::string>;

// The alternative held by value decides which setter and getter are used, so a literal's type
// matters: 5 is stored as an int, 0.5f as a float.
struct ValueCase {
    const char* key;
    Value value;
};

// get_if returns null unless the variant holds that type, so exactly one of the three branches
// writes.
void Set(const ValueCase& c) {
    if (auto* i = std::get_if<int>(&c.value))
        KeyValueStore::SetInt(c.key, *i);
    if (auto* f = std::get_if<float>(&c.value))
        KeyValueStore::SetFloat(c.key, *f);
    if (auto* s = std::get_if<std::string>(&c.value))
        KeyValueStore::SetString(c.key, *s);
}

// Reads the key back as the kind it was written with; defaults that can never match the value.
void ExpectStored(const ValueCase& c) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(KeyValueStore::HasKey(c.key));
    if (auto* i = std::get_if<int>(&c.value)) {
        // The default must differ from the expected value, or a lost entry would pass. It is 7, or
        // 8 if the value itself is 7; for -42 a lost entry would read as 7.
        EXPECT_EQ(KeyValueStore::GetInt(c.key, *i == 7 ? 8 : 7), *i);
    } else if (auto* f = std::get_if<float>(&c.value)) {
        float read = KeyValueStore::GetFloat(c.key, 7.0f);
        // NaN is unequal even to itself, so it cannot go through EXPECT_EQ.
        if (std::isnan(*f)) {
            EXPECT_TRUE(std::isnan(read));
        } else {
            EXPECT_EQ(read, *f);
            // -0.0f equals 0.0f, so a lost sign shows up only here.
            EXPECT_EQ(std::signbit(read), std::signbit(*f));
        }
    } else {
        // The default is not empty, which tells a stored empty string from an absent key.
        EXPECT_EQ(KeyValueStore::GetString(c.key, "<default>"), std::get<std::string>(c.value));
    }
}

// Keys must stay distinct, because the round trip compares the number of stored entries with the
// size of this table. The empty key is an ordinary entry too.
std::vector<ValueCase> ValueCases() {
    // Numbers sit at the ends of their ranges, where a conversion on the way to the file would
    // show. The string with a nul is given its length, 6 + 1 + 5 = 12, since the constructor would
    // otherwise stop at the nul. SQL text appears both as a value and as a key and has to come
    // back as plain text. The long string is far larger than a database page.
    return {
        {"int zero", 0},
        {"int negative", -42},
        {"int min", std::numeric_limits<int>::min()},
        {"int max", std::numeric_limits<int>::max()},
        {"float half", 0.5f},
        {"float negative zero", -0.0f},
        {"float max", std::numeric_limits<float>::max()},
        {"float smallest subnormal", std::numeric_limits<float>::denorm_min()},
        {"float infinity", std::numeric_limits<float>::infinity()},
        {"float minus infinity", -std::numeric_limits<float>::infinity()},
        {"float nan", std::numeric_limits<float>::quiet_NaN()},
        {"string empty", std::string()},
        {"string utf8", std::string("Vaso di terracotta \xc3\xa7\xc3\xa0 \xe9\x99\xb6\xe5\x99\xa8")},
        {"string sql", std::string("x'); DROP TABLE kv; --")},
        {"string embedded nul", std::string("before\0after", 12)},
        {"string long", std::string(200000, 'p')},
        {"", std::string("empty key")},
        {"key with 'quotes' and ?1 and ; DELETE FROM kv", 5},
    };
}

class KeyValueStoreTest : public storetest::StoreTest {};

TEST_F(KeyValueStoreTest, EveryKindRoundTripsInMemoryAndThroughTheFile) {
    // Nothing has been opened yet, so this first pass runs in memory.
    for (const auto& c : ValueCases())
        Set(c);
    for (const auto& c : ValueCases())
        ExpectStored(c);

    ASSERT_TRUE(KeyValueStore::Open(m_dir));
    // Values are written again because opening a file does not bring the in-memory entries along.
    for (const auto& c : ValueCases())
        Set(c);
    // Closing and reopening makes the checks read what reached the file, not what the running
    // store still remembers.
    KeyValueStore::Close();
    ASSERT_TRUE(KeyValueStore::Open(m_dir));
    for (const auto& c : ValueCases())
        ExpectStored(c);
    // An equal count shows that no entry was split, merged or added.
    EXPECT_EQ(KeyValueStore::All().size(), ValueCases().size());
}

TEST_F(KeyValueStoreTest, AbsentKeysGiveTheDefault) {
    ASSERT_TRUE(KeyValueStore::Open(m_dir));
    // With no default given, the getters fall back to 0, 0.0f and the empty string.
    EXPECT_EQ(KeyValueStore::GetInt("absent"), 0);
    EXPECT_EQ(KeyValueStore::GetInt("absent", -3), -3);
    EXPECT_EQ(KeyValueStore::GetFloat("absent"), 0.0f);
    EXPECT_EQ(KeyValueStore::GetFloat("absent", 2.5f), 2.5f);
    EXPECT_EQ(KeyValueStore::GetString("absent"), "");
    EXPECT_EQ(KeyValueStore::GetString("absent", "fallback"), "fallback");
    EXPECT_FALSE(KeyValueStore::HasKey("absent"));
}

TEST_F(KeyValueStoreTest, KindsDoNotMix) {
    ASSERT_TRUE(KeyValueStore::Open(m_dir));
    // The three values would convert neatly into one another, so getting the default back proves
    // that a getter does not convert an entry of another kind.
    KeyValueStore::SetInt("i", 1);
    KeyValueStore::SetFloat("f", 1.0f);
    KeyValueStore::SetString("s", "1");
    EXPECT_EQ(KeyValueStore::GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(KeyValueStore::GetString("i", "d"), "d");
    EXPECT_EQ(KeyValueStore::GetInt("f", -1), -1);
    EXPECT_EQ(KeyValueStore::GetString("f", "d"), "d");
    EXPECT_EQ(KeyValueStore::GetInt("s", -1), -1);
    EXPECT_EQ(KeyValueStore::GetFloat("s", -1.0f), -1.0f);

    // Writing another kind replaces the value and its kind.
    KeyValueStore::SetString("i", "now text");
    EXPECT_EQ(KeyValueStore::GetInt("i", -1), -1);
    EXPECT_EQ(KeyValueStore::GetString("i"), "now text");
    // Switching back to int must not revive or keep the text: a key has one value of one kind at a
    // time.
    KeyValueStore::SetInt("i", 9);
    EXPECT_EQ(KeyValueStore::GetString("i", "d"), "d");
    EXPECT_EQ(KeyValueStore::GetInt("i"), 9);
}

TEST_F(KeyValueStoreTest, DeleteKeyAndDeleteAllLastAcrossReopen) {
    ASSERT_TRUE(KeyValueStore::Open(m_dir));
    KeyValueStore::SetInt("COINS_NUMBER", 120);
    KeyValueStore::SetInt("LAST_LEVEL", 4);
    KeyValueStore::SetString("kr_savedatarecord", "blob");
    KeyValueStore::DeleteKey("LAST_LEVEL");
    // Deleting a key that was never stored is allowed and leaves the other entries as they are.
    KeyValueStore::DeleteKey("never stored");
    EXPECT_FALSE(KeyValueStore::HasKey("LAST_LEVEL"));
    EXPECT_EQ(KeyValueStore::GetInt("LAST_LEVEL", 1), 1);

    KeyValueStore::Close();
    ASSERT_TRUE(KeyValueStore::Open(m_dir));
    // The deletion has to be in the file as well; otherwise the old value 4 would return on
    // reopening.
    EXPECT_FALSE(KeyValueStore::HasKey("LAST_LEVEL"));
    EXPECT_EQ(KeyValueStore::GetInt("COINS_NUMBER"), 120);

    KeyValueStore::DeleteAll();
    KeyValueStore::Close();
    ASSERT_TRUE(KeyValueStore::Open(m_dir));
    EXPECT_TRUE(KeyValueStore::All().empty());
    EXPECT_FALSE(KeyValueStore::HasKey("COINS_NUMBER"));
}

TEST_F(KeyValueStoreTest, AllListsEntriesByKeyWithTheirKinds) {
    ASSERT_TRUE(KeyValueStore::Open(m_dir));
    // Written out of order on purpose. Keys are listed by byte value, so "B" (66) comes before "a"
    // (97), and the expected order is B, a, b, c.
    KeyValueStore::SetString("b", "two");
    KeyValueStore::SetFloat("a", 1.5f);
    KeyValueStore::SetInt("c", 3);
    KeyValueStore::SetInt("B", 0);

    auto all = KeyValueStore::All();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].key, "B");
    EXPECT_EQ(all[1].key, "a");
    // kind tells which of the value members of an entry to read.
    EXPECT_EQ(all[1].kind, KeyValueStore::Kind::Float);
    EXPECT_EQ(all[1].floatValue, 1.5f);
    EXPECT_EQ(all[2].kind, KeyValueStore::Kind::String);
    EXPECT_EQ(all[2].stringValue, "two");
    EXPECT_EQ(all[3].kind, KeyValueStore::Kind::Int);
    EXPECT_EQ(all[3].intValue, 3);
}

TEST_F(KeyValueStoreTest, InMemoryStoreIsPrivateUntilOpen) {
    KeyValueStore::SetInt("before open", 1);
    EXPECT_FALSE(KeyValueStore::IsOpen());
    EXPECT_TRUE(KeyValueStore::FilePath().empty());
    EXPECT_EQ(KeyValueStore::GetInt("before open"), 1);

    // Neither "nested" nor "data" exists yet, so Open has to create the whole chain of
    // directories.
    ASSERT_TRUE(KeyValueStore::Open(m_dir / "nested" / "data"));
    EXPECT_TRUE(KeyValueStore::IsOpen());
    EXPECT_EQ(KeyValueStore::FilePath(), m_dir / "nested" / "data" / KeyValueStore::kFileName);
    // Entries made before opening are not carried into the file.
    EXPECT_FALSE(KeyValueStore::HasKey("before open"));
    KeyValueStore::SetInt("in file", 2);

    KeyValueStore::Close();
    EXPECT_FALSE(KeyValueStore::IsOpen());
    // After Close the store is in memory again and starts empty: it shows neither the file's
    // entries nor those from before the first Open.
    EXPECT_FALSE(KeyValueStore::HasKey("in file"));
    EXPECT_FALSE(KeyValueStore::HasKey("before open"));

    // Opening again while open switches cleanly.
    ASSERT_TRUE(KeyValueStore::Open(m_dir / "nested" / "data"));
    // No Close comes in between; the value written earlier must still be readable after the second
    // Open.
    ASSERT_TRUE(KeyValueStore::Open(m_dir / "nested" / "data"));
    EXPECT_EQ(KeyValueStore::GetInt("in file"), 2);
}

TEST_F(KeyValueStoreTest, StoreFileIsWalWithOneKeyedTable) {
    ASSERT_TRUE(KeyValueStore::Open(m_dir));
    KeyValueStore::SetInt("x", 1);
    KeyValueStore::Save();
    // The write is in the file's log while the store stays open: another connection sees it.
    EXPECT_TRUE(std::filesystem::exists(m_dir / "store.sqlite-wal"));
    sqlite3* db = nullptr;
    // Read-only, so this second connection can observe the store but not change it.
    ASSERT_EQ(sqlite3_open_v2(StoreFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT kind, value FROM kv WHERE key = 'x'", -1, &stmt, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // The kind is stored as text beside the value. The text belongs to the statement and is valid
    // only until it is stepped or finalized, so it is compared first.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "int");
    EXPECT_EQ(sqlite3_column_int(stmt, 1), 1);
    // The statement has to be released before stmt is reused. sqlite3_close also refuses to close
    // a connection that still has open statements.
    sqlite3_finalize(stmt);
    // WAL mode is recorded in the database file, so a connection that never set it reports it too.
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

}  // namespace
