#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/TempDir.h"

namespace storetest {

// A fresh temporary data directory per test; the store is closed before and after.
class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        engine::KeyValueStore::Close();
    }

    void TearDown() override { engine::KeyValueStore::Close(); }

    std::filesystem::path StoreFile() const { return m_dir / engine::KeyValueStore::kFileName; }

    testsupport::TempDir m_temp;
    std::filesystem::path m_dir = m_temp.Path();
};

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// PRAGMA quick_check on a file, through a connection of its own: "ok" or the first complaint.
inline std::string QuickCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr) != SQLITE_OK) {
            verdict = sqlite3_errmsg(db);
        } else if (sqlite3_step(stmt) == SQLITE_ROW) {
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        } else {
            verdict = sqlite3_errmsg(db);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return verdict;
}

// Runs SQL on a file through a connection of its own (to build fixtures).
inline void ExecSql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// The main files moved aside in dir (not their -wal/-shm companions), sorted.
inline std::vector<std::filesystem::path> DamagedFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> found;
    for (const auto& item : std::filesystem::directory_iterator(dir)) {
        std::string name = item.path().filename().string();
        bool companion = name.size() > 4 && (name.ends_with("-wal") || name.ends_with("-shm"));
        if (name.starts_with("store.sqlite.damaged-") && !companion)
            found.push_back(item.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace storetest
