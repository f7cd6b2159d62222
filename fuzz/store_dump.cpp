// Arbitrary bytes as the store file of a data directory: opening must take it, move it aside as
// damaged, or keep the run in memory; and the state dump of whatever opened must be valid JSON text
// (stored texts need not be UTF-8, the dump must be).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/StateDump.h"
#include "engine/store/KeyValueStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir = [] {
        engine::Log::SetEchoToStderr(false);
        engine::Engine::Reset(0);
        // A memory file system where there is one: every open writes and syncs a fresh database.
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        return base / ("potwise-fuzz-store-" + std::to_string(getpid()));
    }();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    {
        std::ofstream file(dir / engine::KeyValueStore::kFileName, std::ios::binary);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::KeyValueStore::Open(dir);
    // Strict dumping: a text that is not UTF-8 throws here, and the fuzzer reports it.
    const std::string text = engine::StateDump::Build().dump(2);
    if (text.empty())
        std::abort();
    engine::KeyValueStore::SetString("fuzz", std::string(reinterpret_cast<const char*>(data), size % 64));
    (void)engine::StateDump::Build().dump();
    engine::KeyValueStore::Close();
    return 0;
}
