#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The persistent key-value store: 32-bit integers, floats and texts by key, kept in an SQLite file
// (WAL mode) in the data directory. Every write is committed at once, so a process killed at any point
// loses nothing it had written. A key holds one kind of value; reading it as another kind gives the
// default. Until Open is called the store works on a private in-memory database.
class KeyValueStore {
  public:
    enum class Kind { Int, Float, String };

    struct Entry {
        std::string key;
        Kind kind = Kind::Int;
        int intValue = 0;
        float floatValue = 0.0f;
        std::string stringValue;
    };

    static constexpr const char* kFileName = "store.sqlite";

    // Opens (creating when absent) dataDir/store.sqlite. A file that is not a usable store is moved
    // aside (renamed with a ".damaged-<time>" suffix) with a logged error, and a fresh store is made.
    // Returns false only when no store at all could be opened there (then the in-memory one is used).
    static bool Open(const std::filesystem::path& dataDir);
    static void Close();
    static bool IsOpen();
    static std::filesystem::path FilePath();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes are already durable; this exists for callers that want to say so, and costs nothing.
    static void Save();

    // Every stored entry, ordered by key (for state dumps and tools).
    static std::vector<Entry> All();
};

}  // namespace engine
