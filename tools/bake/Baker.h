#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bake {

struct BakeOptions {
    std::filesystem::path recipes;
    std::filesystem::path out;
    std::vector<std::string> only;    // template names; empty means all
    std::filesystem::path materials;  // when set, the shared materials go into this asset folder
    bool preview = false;             // also write NAME_preview.png
    bool thumbnails = false;          // also write NAME_thumb.png (the finished pot)
    int jobs = 2;
};

// Bakes every selected recipe into the output folder, one progress line per template on standard
// output. Returns the process exit code: 0 when every template was written.
int Bake(const BakeOptions& options);

}  // namespace bake
