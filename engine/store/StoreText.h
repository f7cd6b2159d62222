#pragma once

#include <string>
#include <string_view>

namespace engine {

// Stored texts are bytes as the writer gave them; tools that need UTF-8 (JSON) check them first.
bool IsValidUtf8(std::string_view text);
// The text with every byte that is not part of a valid UTF-8 sequence written as "\xNN".
std::string EscapeInvalidUtf8(std::string_view text);

}  // namespace engine
