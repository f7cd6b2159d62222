#include "engine/store/KeyValueStore.h"

#include <fmt/format.h>

#include <chrono>
#include <memory>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/runtime/StateDump.h"
#include "engine/store/DamagedStoreFile.h"
#include "engine/store/StoreDatabase.h"
#include "engine/store/StoreText.h"

namespace engine {
namespace {

// JSON texts are UTF-8: a stored key or text that is not is written with its stray bytes as "\xNN".
nlohmann::ordered_json StoredKeys() {
    nlohmann::ordered_json keys = nlohmann::ordered_json::object();
    for (const auto& e : KeyValueStore::All()) {
        const std::string key = EscapeInvalidUtf8(e.key);
        switch (e.kind) {
            case KeyValueStore::Kind::Int:
                keys[key] = e.intValue;
                break;
            case KeyValueStore::Kind::Float:
                keys[key] = e.floatValue;
                break;
            case KeyValueStore::Kind::String:
                keys[key] = EscapeInvalidUtf8(e.stringValue);
                break;
        }
    }
    return keys;
}

// Every stored key with its value goes into the state dump, whether or not a store was opened.
[[maybe_unused]] const bool kDumpSection = [] {
    StateDump::AddSection("store", StoredKeys);
    return true;
}();

struct StoreState {
    std::unique_ptr<StoreDatabase> db;  // the open file, or the in-memory store
    std::filesystem::path file;         // empty while the store is in memory
};

// The store stays open across runs: the runner and the tests open and close it themselves.
StoreState& State() {
    return Runtime::Process<StoreState>(Runtime::ProcessSlot::Store);
}

// The database in use: the open file, or a private one in memory made on first use. Null only when
// SQLite cannot even allocate that; every operation then gives its default.
StoreDatabase* Db() {
    StoreState& state = State();
    if (!state.db)
        state.db = StoreDatabase::OpenMemory();
    return state.db.get();
}

int64_t UnixTime() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::unique_ptr<StoreDatabase> OpenOrReplace(const std::filesystem::path& file) {
    StoreDatabase::OpenResult result;
    std::unique_ptr<StoreDatabase> db = StoreDatabase::OpenFile(file, result);
    if (db)
        return db;

    if (result.status == StoreDatabase::OpenStatus::Failed) {
        Log::System(LogLevel::Error,
                    fmt::format("Key-value store {} could not be opened ({}); this run keeps its "
                                "values in memory only",
                                file.string(), result.reason));
        return nullptr;
    }

    std::string moveError;
    auto aside = MoveDamagedStoreAside(file, UnixTime(), moveError);
    if (!aside) {
        Log::System(LogLevel::Error,
                    fmt::format("Key-value store {} is damaged ({}) and {}; this run keeps its "
                                "values in memory only",
                                file.string(), result.reason, moveError));
        return nullptr;
    }
    Log::System(LogLevel::Error, fmt::format("Key-value store {} is damaged ({}); moved it aside to {} and "
                                             "started a fresh store",
                                             file.string(), result.reason, aside->string()));

    db = StoreDatabase::OpenFile(file, result);
    if (!db) {
        Log::System(LogLevel::Error,
                    fmt::format("Key-value store {}: a fresh store could not be made ({}); this "
                                "run keeps its values in memory only",
                                file.string(), result.reason));
    }
    return db;
}

}  // namespace

bool KeyValueStore::Open(const std::filesystem::path& dataDir) {
    Close();
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        Log::System(LogLevel::Error,
                    fmt::format("Key-value store: data directory {} could not be made ({}); this "
                                "run keeps its values in memory only",
                                dataDir.string(), ec.message()));
        return false;
    }
    std::filesystem::path file = dataDir / kFileName;
    std::unique_ptr<StoreDatabase> db = OpenOrReplace(file);
    if (!db)
        return false;
    State().db = std::move(db);
    State().file = file;
    return true;
}

// Back to a fresh private store in memory, made on next use.
void KeyValueStore::Close() {
    State().db.reset();
    State().file.clear();
}

bool KeyValueStore::IsOpen() {
    return !State().file.empty();
}

std::filesystem::path KeyValueStore::FilePath() {
    return State().file;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) {
    StoreDatabase* db = Db();
    if (db == nullptr)
        return defaultValue;
    auto entry = db->Find(key);
    return entry && entry->kind == Kind::Int ? entry->intValue : defaultValue;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    if (StoreDatabase* db = Db())
        db->PutInt(key, value);
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) {
    StoreDatabase* db = Db();
    if (db == nullptr)
        return defaultValue;
    auto entry = db->Find(key);
    return entry && entry->kind == Kind::Float ? entry->floatValue : defaultValue;
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    if (StoreDatabase* db = Db())
        db->PutFloat(key, value);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) {
    StoreDatabase* db = Db();
    if (db == nullptr)
        return std::string(defaultValue);
    auto entry = db->Find(key);
    return entry && entry->kind == Kind::String ? entry->stringValue : std::string(defaultValue);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    if (StoreDatabase* db = Db())
        db->PutString(key, value);
}

bool KeyValueStore::HasKey(std::string_view key) {
    StoreDatabase* db = Db();
    return db != nullptr && db->Contains(key);
}

void KeyValueStore::DeleteKey(std::string_view key) {
    if (StoreDatabase* db = Db())
        db->Remove(key);
}

void KeyValueStore::DeleteAll() {
    if (StoreDatabase* db = Db())
        db->RemoveAll();
}

// Every write has already been committed.
void KeyValueStore::Save() {}

std::vector<KeyValueStore::Entry> KeyValueStore::All() {
    StoreDatabase* db = Db();
    return db != nullptr ? db->All() : std::vector<Entry>{};
}

}  // namespace engine
