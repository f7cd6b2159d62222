/*
 * Checks tag names and compares text without regard to case, byte by byte and by ASCII rules
 * alone.
 */
#include "framework/tagfile/TagChars.h"

namespace KR {

bool IsValidTagName(std::string_view name) {
    size_t count = 0;
    for (char c : name) {
        if (c == '\0')
            break;
        if (!IsTagNameChar(c))
            return false;
        ++count;
    }
    return count > 0;
}

// Only A to Z change; other bytes, UTF-8 parts included, must match exactly.
static char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

}  // namespace KR
