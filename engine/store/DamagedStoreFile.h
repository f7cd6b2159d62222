#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Moves a store file that cannot be used out of the way, together with its -wal and -shm files, so a
// fresh store can take its place and the old one stays on disk for a look later:
// store.sqlite -> store.sqlite.damaged-<unix time> (and ...-wal, ...-shm beside it). A name already
// taken gets a counter ("-2", "-3", ...) so no earlier damaged file is overwritten. Returns the new
// main file path, or nothing (with error set) when a file could not be moved; then the fresh store
// must not be made, or it would pick up the old log.
std::optional<std::filesystem::path> MoveDamagedStoreAside(const std::filesystem::path& file,
                                                           int64_t unixTime, std::string& error);

}  // namespace engine
