/*
 * Puts damaged, foreign or unopenable files where KeyValueStore expects its store, opens it, and
 * checks both the files left on disk and the error that was logged. Damage leads to the old file
 * being moved aside and a fresh store taking its place; a path that cannot be opened is left
 * untouched and values are kept in memory. DamageCases supplies the builders for the first test,
 * which runs them one by one in separate directories. The store is reached through static calls,
 * so one case has to close it before the next builds its files.
 */
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace {

using engine::KeyValueStore;
using engine::LogCapture;
using engine::LogLevel;

// The same count and seed give the same bytes again, so a test can regenerate the expected content
// instead of keeping a copy.
std::string RandomBytes(size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(count, '\0');
    for (auto& b : bytes)
        b = static_cast<char>(rng() & 0xff);
    return bytes;
}

// A real store file with enough entries to span many pages, closed (its log folded in).
std::string RealStoreBytes(const std::filesystem::path& scratchDir) {
    KeyValueStore::Open(scratchDir);
    // 400 values of 200 bytes are 80,000 bytes, about 20 pages of 4096 before keys and overhead.
    // The cases that cut the file or damage a middle page need that many.
    for (int i = 0; i < 400; ++i)
        KeyValueStore::SetString("record" + std::to_string(i), std::string(200, 'a' + i % 26));
    KeyValueStore::Close();
    return storetest::ReadBytes(scratchDir / KeyValueStore::kFileName);
}

// The name doubles as a directory name in the test, so it must be unique and valid in a path.
struct DamageCase {
    const char* name;
    // Writes the damaged store file (and any companions) into dir; scratch is free for building.
    std::function<void(const std::filesystem::path& file, const std::filesystem::path& scratch)> make;
    const char* reason;  // a fragment of the logged reason
};

// The cases get progressively further into opening: no valid header, a valid header over bad
// content, a bad page that only a full integrity check reports, and finally sound SQLite files
// whose tables are not this store's.
std::vector<DamageCase> DamageCases() {
    return {
        {"random bytes",
         [](const auto& file, const auto&) {
             storetest::WriteBytes(file, RandomBytes(8192, 1));
             auto wal = file;
             // += appends to the file name itself, where / would start a new path component. The
             // result is the name SQLite gives the write-ahead log of this file.
             wal += "-wal";
             storetest::WriteBytes(wal, RandomBytes(512, 2));
         },
         "not a database"},
        {"valid header then garbage",
         [](const auto& file, const auto& scratch) {
             std::string real = RealStoreBytes(scratch);
             // The first 100 bytes are SQLite's database header. Keeping them and the original
             // length gets the file past the header check, so the garbage is met later.
             storetest::WriteBytes(file, real.substr(0, 100) + RandomBytes(real.size() - 100, 3));
         },
         "malformed"},
        {"truncated real store",
         [](const auto& file, const auto& scratch) {
             std::string real = RealStoreBytes(scratch);
             // Half of a whole number of pages plus 100 bytes ends inside a page, so the last page
             // is cut as well as the rest being gone.
             storetest::WriteBytes(file, real.substr(0, real.size() / 2 + 100));
         },
         "malformed"},
        {"damaged page inside",
         [](const auto& file, const auto& scratch) {
             std::string real = RealStoreBytes(scratch);
             // The first cell pointer of a leaf page in the middle now points off the page.
             size_t page = real.size() / 4096 / 2;
             // A leaf page starts with an 8-byte header, followed by 2-byte cell pointers. With 20
             // pages, page is 10 and the pointer sits at 10 * 4096 + 8 = 40968. Its new value
             // 0xffff is 65535, far beyond a 4096-byte page.
             real[page * 4096 + 8] = '\xff';
             real[page * 4096 + 9] = '\xff';
             storetest::WriteBytes(file, real);
         },
         "integrity check failed: On tree page"},
        {"another program's database",
         [](const auto& file, const auto&) {
             storetest::ExecSql(
                 file, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1)");
         },
         "no key-value table"},
        {"key-value table of another layout",
         [](const auto& file, const auto&) {
             // The table name matches, but there is no kind column.
             storetest::ExecSql(file, "CREATE TABLE kv(key TEXT PRIMARY KEY, value)");
         },
         "other columns"},
    };
}

class DamagedStoreTest : public storetest::StoreTest {};

TEST_F(DamagedStoreTest, DamagedFileIsMovedAsideWithALoggedErrorAndAFreshStoreWorks) {
    for (const auto& c : DamageCases()) {
        SCOPED_TRACE(c.name);
        std::filesystem::path dir = m_dir / c.name;
        // Scratch lies beside dir, not in it, so building a real store leaves nothing extra in the
        // directory under test.
        std::filesystem::path scratch = m_dir / (std::string(c.name) + " scratch");
        std::filesystem::create_directories(dir);
        c.make(dir / KeyValueStore::kFileName, scratch);
        // Both files are read before Open, because Open moves them. An empty log here means the
        // case has no companion file, and the check for it is skipped.
        std::string damaged = storetest::ReadBytes(dir / KeyValueStore::kFileName);
        std::string damagedWal = storetest::ReadBytes(dir / "store.sqlite-wal");

        // The boot switches the game log off; damage must still be reported.
        engine::Log::SetEnabled(false);
        LogCapture log;
        // The result is stored rather than asserted at once: a failing ASSERT returns from the
        // test and would leave the log switched off.
        bool opened = KeyValueStore::Open(dir);
        engine::Log::SetEnabled(true);

        ASSERT_TRUE(opened);
        auto aside = storetest::DamagedFiles(dir);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(storetest::ReadBytes(aside[0]), damaged) << "moved aside as it was found";
        if (!damagedWal.empty()) {
            // The log has to keep its "-wal" ending on the new name, so that it still belongs to
            // the file moved with it.
            auto asideWal = aside[0];
            asideWal += "-wal";
            EXPECT_EQ(storetest::ReadBytes(asideWal), damagedWal);
        }
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        const std::string& line = log.Lines()[0].text;
        EXPECT_NE(line.find((dir / KeyValueStore::kFileName).string()), std::string::npos) << line;
        EXPECT_NE(line.find(aside[0].string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;

        EXPECT_TRUE(KeyValueStore::All().empty());
        KeyValueStore::SetInt("COINS_NUMBER", 5);
        KeyValueStore::Close();
        // Forgets the damage report, so the count below covers the second opening alone. That
        // opening must find a sound store: value kept, no error, no further file moved aside.
        log.Clear();
        ASSERT_TRUE(KeyValueStore::Open(dir));
        EXPECT_EQ(KeyValueStore::GetInt("COINS_NUMBER"), 5);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_EQ(storetest::DamagedFiles(dir).size(), 1u);
        KeyValueStore::Close();
    }
}

TEST_F(DamagedStoreTest, RepeatedDamageKeepsEveryEarlierDamagedFile) {
    storetest::WriteBytes(StoreFile(), RandomBytes(4096, 10));
    ASSERT_TRUE(KeyValueStore::Open(m_dir));
    KeyValueStore::Close();
    // Different bytes from the first round, so the two files set aside can be told apart. A fixed
    // name for them would let the second overwrite the first.
    storetest::WriteBytes(StoreFile(), RandomBytes(4096, 11));
    ASSERT_TRUE(KeyValueStore::Open(m_dir));

    auto aside = storetest::DamagedFiles(m_dir);
    ASSERT_EQ(aside.size(), 2u);
    // A set makes the comparison independent of the order in which the files are listed.
    std::set<std::string> contents{storetest::ReadBytes(aside[0]), storetest::ReadBytes(aside[1])};
    EXPECT_EQ(contents, (std::set<std::string>{RandomBytes(4096, 10), RandomBytes(4096, 11)}));
}

TEST_F(DamagedStoreTest, EmptyFileIsAFreshStoreNotDamage) {
    // SQLite takes a file of zero length as an empty database, so there is nothing to move aside.
    storetest::WriteBytes(StoreFile(), "");
    LogCapture log;
    ASSERT_TRUE(KeyValueStore::Open(m_dir));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(storetest::DamagedFiles(m_dir).empty());
    KeyValueStore::SetInt("x", 1);
    EXPECT_EQ(KeyValueStore::GetInt("x"), 1);
}

// A store that cannot be opened is not necessarily damaged: it is left where it is, and the run
// goes on in memory.
TEST_F(DamagedStoreTest, UnopenableStoreIsLeftAloneAndTheRunUsesMemory) {
    // A directory in the place of the store file makes opening fail without any damaged content.
    // The file inside it shows afterwards that nothing was moved or replaced.
    std::filesystem::create_directories(StoreFile());
    storetest::WriteBytes(StoreFile() / "keep.txt", "mine");
    LogCapture log;
    EXPECT_FALSE(KeyValueStore::Open(m_dir));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(StoreFile().string()));
    EXPECT_TRUE(log.Contains("Is a directory")) << "the system's reason, not only SQLite's";
    EXPECT_FALSE(KeyValueStore::IsOpen());
    EXPECT_EQ(storetest::ReadBytes(StoreFile() / "keep.txt"), "mine");
    EXPECT_TRUE(storetest::DamagedFiles(m_dir).empty());

    KeyValueStore::SetInt("x", 3);
    EXPECT_EQ(KeyValueStore::GetInt("x"), 3);
}

TEST_F(DamagedStoreTest, UnusableDataDirectoryFallsBackToMemory) {
    // A plain file as the parent makes it impossible to create "data" below it, whatever rights
    // the test runs with.
    storetest::WriteBytes(m_dir / "plain file", "x");
    LogCapture log;
    EXPECT_FALSE(KeyValueStore::Open(m_dir / "plain file" / "data"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    KeyValueStore::SetString("s", "kept in memory");
    EXPECT_EQ(KeyValueStore::GetString("s"), "kept in memory");
}

}  // namespace
