#include "engine/store/StoreDatabase.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "engine/store/StoreText.h"

namespace engine {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind TEXT NOT NULL CHECK(kind IN ('int', 'float', 'string')), "
    "value) WITHOUT ROWID";

// Waiting this long for another process's write lock before giving up on a statement.
constexpr int kBusyTimeoutMs = 2000;

const char* KindText(KeyValueStore::Kind kind) {
    switch (kind) {
        case KeyValueStore::Kind::Int:
            return "int";
        case KeyValueStore::Kind::Float:
            return "float";
        case KeyValueStore::Kind::String:
            return "string";
    }
    return "int";
}

std::optional<KeyValueStore::Kind> KindFromText(std::string_view text) {
    if (text == "int")
        return KeyValueStore::Kind::Int;
    if (text == "float")
        return KeyValueStore::Kind::Float;
    if (text == "string")
        return KeyValueStore::Kind::String;
    return std::nullopt;
}

std::string_view ColumnText(sqlite3_stmt* stmt, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (text == nullptr)
        return {};
    return std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

// Corruption and "not a database" mean the file itself is bad; anything else (locks, permissions,
// a full disk, I/O errors) says nothing about what the file holds.
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Fills the value of entry from the kind and value columns; false when they do not form a valid
// entry (a file edited by hand, or a value out of range).
bool DecodeValue(sqlite3_stmt* stmt, int kindColumn, int valueColumn, KeyValueStore::Entry& entry) {
    auto kind = KindFromText(ColumnText(stmt, kindColumn));
    if (!kind)
        return false;
    entry.kind = *kind;
    int type = sqlite3_column_type(stmt, valueColumn);
    switch (*kind) {
        case KeyValueStore::Kind::Int: {
            if (type != SQLITE_INTEGER)
                return false;
            int64_t value = sqlite3_column_int64(stmt, valueColumn);
            if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
                return false;
            }
            entry.intValue = static_cast<int>(value);
            return true;
        }
        case KeyValueStore::Kind::Float:
            // SQLite keeps no NaN: binding one stores NULL, so NULL reads back as NaN.
            if (type == SQLITE_NULL) {
                entry.floatValue = std::numeric_limits<float>::quiet_NaN();
                return true;
            }
            if (type != SQLITE_FLOAT && type != SQLITE_INTEGER)
                return false;
            entry.floatValue = static_cast<float>(sqlite3_column_double(stmt, valueColumn));
            return true;
        case KeyValueStore::Kind::String:
            if (type != SQLITE_TEXT)
                return false;
            entry.stringValue = std::string(ColumnText(stmt, valueColumn));
            return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<StoreDatabase> StoreDatabase::OpenMemory() {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<StoreDatabase> store(new StoreDatabase(db));
    if (rc != SQLITE_OK || store->PrepareTable().status != OpenStatus::Ok || !store->PrepareStatements()) {
        Log::System(LogLevel::Error,
                    fmt::format("Key-value store: no store in memory: {}", store->ErrorText()));
        return nullptr;
    }
    return store;
}

std::unique_ptr<StoreDatabase> StoreDatabase::OpenFile(const std::filesystem::path& file,
                                                       OpenResult& result) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<StoreDatabase> store(new StoreDatabase(db));
    if (rc != SQLITE_OK) {
        result = {IsDamage(rc) ? OpenStatus::Damaged : OpenStatus::Failed, store->ErrorText()};
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // A bad file is moved aside as it was found, so closing must not checkpoint into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    result = store->CheckFile();
    if (result.status != OpenStatus::Ok)
        return nullptr;
    result = store->PrepareTable();
    if (result.status != OpenStatus::Ok)
        return nullptr;
    if (!store->PrepareStatements()) {
        result = {OpenStatus::Failed, store->ErrorText()};
        return nullptr;
    }
    // The file checked out: let the last close fold the log back into it as usual.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return store;
}

StoreDatabase::~StoreDatabase() {
    // The statements are finalized after this body; close_v2 waits for them.
    sqlite3_close_v2(m_db);
}

// Integrity first (quick_check reads every page), then the table layout. Nothing is written yet.
StoreDatabase::OpenResult StoreDatabase::CheckFile() {
    StoreStatement check;
    int rc = check.Prepare(m_db, "PRAGMA quick_check");
    if (rc != SQLITE_OK)
        return {IsDamage(rc) ? OpenStatus::Damaged : OpenStatus::Failed, ErrorText()};
    {
        StoreStatementRun run(check);
        rc = run.Step();
        if (rc != SQLITE_ROW)
            return {IsDamage(rc) ? OpenStatus::Damaged : OpenStatus::Failed, ErrorText()};
        std::string_view verdict = ColumnText(run.Get(), 0);
        if (verdict != "ok") {
            // The first finding may carry a "*** in database main ***" heading line; report what follows.
            if (verdict.starts_with("***") && verdict.find('\n') != std::string_view::npos) {
                verdict.remove_prefix(verdict.find('\n') + 1);
            }
            return {OpenStatus::Damaged, fmt::format("integrity check failed: {}", verdict)};
        }
    }

    StoreStatement tables;
    int tableCount = 0;
    if (tables.Prepare(m_db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table'") == SQLITE_OK) {
        StoreStatementRun run(tables);
        if (run.Step() == SQLITE_ROW)
            tableCount = sqlite3_column_int(run.Get(), 0);
    }
    if (tableCount == 0)
        return {OpenStatus::Ok, {}};  // a new, empty database

    StoreStatement columns;
    rc = columns.Prepare(m_db, "SELECT name, pk FROM pragma_table_info('kv') ORDER BY cid");
    if (rc != SQLITE_OK)
        return {IsDamage(rc) ? OpenStatus::Damaged : OpenStatus::Failed, ErrorText()};
    StoreStatementRun run(columns);
    std::vector<std::string> names;
    bool keyIsPrimary = false;
    while ((rc = run.Step()) == SQLITE_ROW) {
        names.emplace_back(ColumnText(run.Get(), 0));
        if (names.size() == 1)
            keyIsPrimary = sqlite3_column_int(run.Get(), 1) == 1;
    }
    if (rc != SQLITE_DONE)
        return {IsDamage(rc) ? OpenStatus::Damaged : OpenStatus::Failed, ErrorText()};
    if (names.empty())
        return {OpenStatus::Damaged, "wrong schema: there is no key-value table"};
    if (names != std::vector<std::string>{"key", "kind", "value"} || !keyIsPrimary) {
        return {OpenStatus::Damaged, "wrong schema: the key-value table has other columns"};
    }
    return {OpenStatus::Ok, {}};
}

StoreDatabase::OpenResult StoreDatabase::PrepareTable() {
    if (sqlite3_db_filename(m_db, "main")[0] != '\0') {
        StoreStatement wal;
        int rc = wal.Prepare(m_db, "PRAGMA journal_mode = WAL");
        if (rc != SQLITE_OK)
            return {IsDamage(rc) ? OpenStatus::Damaged : OpenStatus::Failed, ErrorText()};
        StoreStatementRun run(wal);
        rc = run.Step();
        if (rc != SQLITE_ROW)
            return {IsDamage(rc) ? OpenStatus::Damaged : OpenStatus::Failed, ErrorText()};
        if (ColumnText(run.Get(), 0) != "wal") {
            Log::System(
                LogLevel::Warning,
                fmt::format("Key-value store: WAL mode refused (journal mode is {}); writes stay durable",
                            ColumnText(run.Get(), 0)));
        }
    }
    // With WAL, NORMAL still survives a killed process: a commit is in the log before the call returns.
    int rc = sqlite3_exec(m_db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(m_db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return {IsDamage(rc) ? OpenStatus::Damaged : OpenStatus::Failed, ErrorText()};
    return {OpenStatus::Ok, {}};
}

bool StoreDatabase::PrepareStatements() {
    return m_find.Prepare(m_db, "SELECT kind, value FROM kv WHERE key = ?1") == SQLITE_OK &&
           m_contains.Prepare(m_db, "SELECT 1 FROM kv WHERE key = ?1") == SQLITE_OK &&
           m_all.Prepare(m_db, "SELECT key, kind, value FROM kv ORDER BY key") == SQLITE_OK &&
           // OR REPLACE rather than an upsert: the key is the only unique constraint, so both mean the same,
           // and the upsert's update path costs three times as much per write.
           m_put.Prepare(m_db, "INSERT OR REPLACE INTO kv(key, kind, value) VALUES(?1, ?2, ?3)") ==
               SQLITE_OK &&
           m_remove.Prepare(m_db, "DELETE FROM kv WHERE key = ?1") == SQLITE_OK &&
           m_removeAll.Prepare(m_db, "DELETE FROM kv") == SQLITE_OK;
}

std::optional<StoreDatabase::Entry> StoreDatabase::Find(std::string_view key) {
    StoreStatementRun run(m_find);
    run.BindText(1, key);
    int rc = run.Step();
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) {
            Log::System(LogLevel::Error,
                        fmt::format("Key-value store: could not read \"{}\": {}", key, ErrorText()));
        }
        return std::nullopt;
    }
    Entry entry;
    if (!DecodeValue(run.Get(), 0, 1, entry))
        return std::nullopt;
    entry.key = std::string(key);
    return entry;
}

bool StoreDatabase::Contains(std::string_view key) {
    StoreStatementRun run(m_contains);
    run.BindText(1, key);
    return run.Step() == SQLITE_ROW;
}

std::vector<StoreDatabase::Entry> StoreDatabase::All() {
    std::vector<Entry> entries;
    StoreStatementRun run(m_all);
    int rc;
    while ((rc = run.Step()) == SQLITE_ROW) {
        Entry entry;
        entry.key = std::string(ColumnText(run.Get(), 0));
        if (!DecodeValue(run.Get(), 1, 2, entry))
            continue;
        // Bytes written by something other than this store (or damaged on disk) are kept as they
        // are; whoever needs UTF-8 is told.
        if (!IsValidUtf8(entry.key) || (entry.kind == Kind::String && !IsValidUtf8(entry.stringValue))) {
            Log::System(LogLevel::Warning,
                        fmt::format("Key-value store: the entry \"{}\" holds text that is not valid UTF-8",
                                    EscapeInvalidUtf8(entry.key)));
        }
        entries.push_back(std::move(entry));
    }
    if (rc != SQLITE_DONE) {
        Log::System(LogLevel::Error,
                    fmt::format("Key-value store: could not list the entries: {}", ErrorText()));
    }
    return entries;
}

bool StoreDatabase::PutInt(std::string_view key, int value) {
    StoreStatementRun run(m_put);
    run.BindText(1, key);
    run.BindText(2, KindText(Kind::Int));
    run.BindInt(3, value);
    return Finish(run, "write", key);
}

bool StoreDatabase::PutFloat(std::string_view key, float value) {
    StoreStatementRun run(m_put);
    run.BindText(1, key);
    run.BindText(2, KindText(Kind::Float));
    run.BindDouble(3, static_cast<double>(value));
    return Finish(run, "write", key);
}

bool StoreDatabase::PutString(std::string_view key, std::string_view value) {
    StoreStatementRun run(m_put);
    run.BindText(1, key);
    run.BindText(2, KindText(Kind::String));
    run.BindText(3, value);
    return Finish(run, "write", key);
}

bool StoreDatabase::Remove(std::string_view key) {
    StoreStatementRun run(m_remove);
    run.BindText(1, key);
    return Finish(run, "delete", key);
}

bool StoreDatabase::RemoveAll() {
    StoreStatementRun run(m_removeAll);
    if (run.Step() == SQLITE_DONE)
        return true;
    Log::System(LogLevel::Error, fmt::format("Key-value store: could not delete every key: {}", ErrorText()));
    return false;
}

// Runs a write to completion; each one commits on its own.
bool StoreDatabase::Finish(StoreStatementRun& run, std::string_view what, std::string_view key) {
    if (run.Step() == SQLITE_DONE)
        return true;
    Log::System(LogLevel::Error,
                fmt::format("Key-value store: could not {} \"{}\": {}", what, key, ErrorText()));
    return false;
}

// SQLite's message, and for trouble with the file itself the system's reason ("unable to open
// database file" alone does not say whether it is a permission, a missing folder or a directory).
std::string StoreDatabase::ErrorText() const {
    if (m_db == nullptr)
        return "out of memory";
    std::string text = sqlite3_errmsg(m_db);
    const int primary = sqlite3_errcode(m_db) & 0xff;
    const int system = sqlite3_system_errno(m_db);
    const bool aboutTheFile = primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR ||
                              primary == SQLITE_PERM || primary == SQLITE_READONLY || primary == SQLITE_FULL;
    if (aboutTheFile && system != 0)
        text += fmt::format(": {}", std::strerror(system));
    return text;
}

}  // namespace engine
