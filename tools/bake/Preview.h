#pragma once

#include <filesystem>

#include "tools/bake/Template.h"

namespace bake {

// A quick look at a template for the people who tune recipes: three front views side by side, drawn
// by a small software rasterizer — the assembled pot with its shards tinted by group, the loose
// layout of group 0 beside the base piece, and the finished look.
bool WritePreview(const Template& t, const std::filesystem::path& file);

// The finished pot on its own, front view, on a transparent 260 x 260 square: the picture of a
// level on the special-level tiles.
bool WriteThumbnail(const Template& t, const std::filesystem::path& file);

}  // namespace bake
