/*
 * Resolves a relative asset name to a file by trying it under each root in turn. The root list is
 * one static vector that the setters change in place, so a new order applies from the next Find.
 */
#include "engine/core/AssetPaths.h"

namespace engine {
namespace {

std::vector<std::filesystem::path>& MutableRoots() {
    static std::vector<std::filesystem::path> roots{POTWISE_ASSET_DIR, POTWISE_GENERATED_ASSET_DIR};
    return roots;
}

bool IsSafeRelative(const std::filesystem::path& p) {
    // A root name is tested separately because a path such as "C:x" has one without being
    // absolute.
    if (p.empty() || p.is_absolute() || p.has_root_name())
        return false;
    // Judged by the text alone: "a/../b" is refused too, although it stays inside the root.
    for (const auto& part : p) {
        if (part == "..")
            return false;
    }
    return true;
}

}  // namespace

const std::vector<std::filesystem::path>& AssetPaths::Roots() {
    return MutableRoots();
}

void AssetPaths::SetRoots(std::vector<std::filesystem::path> roots) {
    MutableRoots() = std::move(roots);
}

void AssetPaths::AddRootFront(const std::filesystem::path& root) {
    auto& roots = MutableRoots();
    roots.insert(roots.begin(), root);
}

std::optional<std::filesystem::path> AssetPaths::Find(std::string_view relative) {
    std::filesystem::path rel{std::string(relative)};
    if (!IsSafeRelative(rel))
        return std::nullopt;
    for (const auto& root : Roots()) {
        std::error_code ec;
        auto candidate = root / rel;
        // The error_code form does not throw, so an unreadable root counts as a miss and the
        // search goes on. Directories do not match.
        if (std::filesystem::is_regular_file(candidate, ec))
            return candidate;
    }
    return std::nullopt;
}

}  // namespace engine
