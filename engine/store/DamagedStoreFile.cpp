/*
 * Finds a free name for the damaged store, then renames the main file and its companions one by
 * one, stopping at the first rename that fails. The companions keep their suffix after the new
 * name, so the moved set still belongs together.
 */
#include "engine/store/DamagedStoreFile.h"

#include <fmt/format.h>

#include <system_error>

namespace engine {
namespace {

const char* const kCompanions[] = {"-wal", "-shm"};

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

bool NameTaken(const std::filesystem::path& target) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link also counts as taken.
    if (std::filesystem::exists(std::filesystem::symlink_status(target, ec)))
        return true;
    for (const char* companion : kCompanions) {
        if (std::filesystem::exists(std::filesystem::symlink_status(WithSuffix(target, companion), ec)))
            return true;
    }
    return false;
}

std::filesystem::path FreeTarget(const std::filesystem::path& file, int64_t unixTime) {
    std::string base = fmt::format(".damaged-{}", unixTime);
    std::filesystem::path target = WithSuffix(file, base);
    // For time 100 the tries are ".damaged-100", ".damaged-100-2", ".damaged-100-3".
    for (int n = 2; NameTaken(target); ++n)
        target = WithSuffix(file, fmt::format("{}-{}", base, n));
    return target;
}

bool MoveIfPresent(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
    std::error_code ec;
    // A file that is not there counts as moved, since a store need not have -wal or -shm files
    // beside it.
    if (!std::filesystem::exists(std::filesystem::symlink_status(from, ec)))
        return true;
    std::filesystem::rename(from, to, ec);
    if (!ec)
        return true;
    error = fmt::format("could not rename {} to {}: {}", from.string(), to.string(), ec.message());
    return false;
}

}  // namespace

std::optional<std::filesystem::path> MoveDamagedStoreAside(const std::filesystem::path& file,
                                                           int64_t unixTime, std::string& error) {
    std::filesystem::path target = FreeTarget(file, unixTime);
    if (!MoveIfPresent(file, target, error))
        return std::nullopt;
    for (const char* companion : kCompanions) {
        if (!MoveIfPresent(WithSuffix(file, companion), WithSuffix(target, companion), error))
            return std::nullopt;
    }
    return target;
}

}  // namespace engine
