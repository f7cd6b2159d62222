#pragma once

#include <string_view>

namespace KR {

// Character classes of the tag file grammar. Bytes above 127 (parts of UTF-8 sequences) belong to
// none of them, just as no character above 127 does.

// Codes 0 to 30 and the blank; 31 is deliberately not white space.
inline bool IsTagWhiteSpace(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 30 || u == 32;
}

inline bool IsTagLineBreak(char c) {
    return c == '\r' || c == '\n' || c == '\0';
}

inline bool IsTagNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// "+" is not one: a run in a bracketed list stops at it.
inline bool IsTagNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'E' || c == 'e' || c == 'f';
}

// At least one name character, all of them name characters; a NUL ends the name early.
bool IsValidTagName(std::string_view name);

// ASCII case-insensitive equality.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace KR
