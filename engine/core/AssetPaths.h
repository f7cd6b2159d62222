#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// Folders searched, in order, for shipped assets: the committed asset folder, then the folder the
// build generates content into. Tools and tests may put other folders in front.
class AssetPaths {
  public:
    static const std::vector<std::filesystem::path>& Roots();
    static void SetRoots(std::vector<std::filesystem::path> roots);
    static void AddRootFront(const std::filesystem::path& root);

    // The first existing file root/relative among the roots, or none. The relative path is refused
    // (none) when it is absolute or climbs out of the root with "..".
    static std::optional<std::filesystem::path> Find(std::string_view relative);
};

}  // namespace engine
