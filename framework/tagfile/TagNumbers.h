#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace KR {

// Number text of tag files, culture-invariant: "." decimals, "," grouping, "-" and "+" signs.
// Parsers accept white space around the number (tab to carriage return and the blank) and a leading
// sign; out-of-range values fail.
std::optional<int32_t> ParseTagInt32(std::string_view text);
std::optional<uint32_t> ParseTagUInt32(std::string_view text);
std::optional<int64_t> ParseTagInt64(std::string_view text);

// Digits with "," grouping in the integer part, an optional fraction and exponent, or the words
// "Infinity", "-Infinity" and "NaN" (any case). A value beyond the float range fails; one too small
// becomes zero.
std::optional<float> ParseTagFloat(std::string_view text);

// Shortest text that reads back to the same float; exponents carry no "+" (so the text stays inside a
// bracketed list's number characters), infinities and NaN are written as "Infinity" and "NaN".
std::string FormatTagFloat(float value);

}  // namespace KR
