#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace levelcheck {

// Checks one baked (or hand-made) level template and returns one line per problem, each starting
// with the template's name. An empty list means the template is sound.
std::vector<std::string> CheckTemplate(const std::filesystem::path& file);

}  // namespace levelcheck
