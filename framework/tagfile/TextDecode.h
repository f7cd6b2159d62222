#pragma once

#include <string>
#include <string_view>

namespace KR {

// Bytes of a text file as UTF-8 text: a byte-order mark selects UTF-8, UTF-16 or UTF-32 (little or
// big endian) and is dropped; without one the bytes are UTF-8. Invalid sequences become U+FFFD.
std::string DecodeText(std::string_view bytes);

}  // namespace KR
