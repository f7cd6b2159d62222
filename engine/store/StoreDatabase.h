#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreStatement.h"

namespace engine {

// One SQLite connection holding the key-value table, with its statements prepared once. Every write
// is its own transaction, committed before the call returns.
class StoreDatabase {
  public:
    using Entry = KeyValueStore::Entry;
    using Kind = KeyValueStore::Kind;

    enum class OpenStatus {
        Ok,
        Damaged,  // the file is not a usable store: it may be moved aside and replaced
        Failed,   // the file could not be opened (locked, unreadable, no space...): leave it alone
    };

    struct OpenResult {
        OpenStatus status = OpenStatus::Failed;
        std::string reason;
    };

    // A private database in memory; null only when SQLite cannot allocate one.
    static std::unique_ptr<StoreDatabase> OpenMemory();
    // Opens or creates the file in WAL mode and checks it (integrity, then table layout). The
    // database is returned only when the status is Ok.
    static std::unique_ptr<StoreDatabase> OpenFile(const std::filesystem::path& file, OpenResult& result);

    ~StoreDatabase();
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;

    // The entry under key, when its stored value decodes as its kind.
    std::optional<Entry> Find(std::string_view key);
    bool Contains(std::string_view key);
    std::vector<Entry> All();

    bool PutInt(std::string_view key, int value);
    bool PutFloat(std::string_view key, float value);
    bool PutString(std::string_view key, std::string_view value);
    bool Remove(std::string_view key);
    bool RemoveAll();

  private:
    explicit StoreDatabase(sqlite3* db) : m_db(db) {}

    OpenResult CheckFile();
    OpenResult PrepareTable();
    bool PrepareStatements();
    bool Finish(StoreStatementRun& run, std::string_view what, std::string_view key);
    std::string ErrorText() const;

    sqlite3* m_db = nullptr;
    StoreStatement m_find;
    StoreStatement m_contains;
    StoreStatement m_all;
    StoreStatement m_put;
    StoreStatement m_remove;
    StoreStatement m_removeAll;
};

}  // namespace engine
