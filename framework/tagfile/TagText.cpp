/*
 * Walks a position through one owned text; the views GetLine returns point into that text, so they
 * must not outlive the object.
 */
#include "framework/tagfile/TagText.h"

#include <algorithm>

#include "framework/tagfile/TagChars.h"

namespace KR {

std::string_view TagText::GetLine() {
    if (IsEmpty())
        return {};
    const std::string_view rest = std::string_view(m_text).substr(m_pos);
    size_t end = 0;
    while (end < rest.size() && !IsTagLineBreak(rest[end]))
        ++end;
    size_t next = end;
    while (next < rest.size() && IsTagLineBreak(rest[next]))
        ++next;
    // The text "a", CR, LF, CR, LF, "b" gives "a" and moves on to "b". Text that starts with a
    // break gives an empty line, so IsEmpty, not an empty result, tells the end.
    m_pos += next;
    return rest.substr(0, end);
}

bool TagText::NextNonWhiteIsOpenBrace() const {
    for (size_t i = m_pos; i < m_text.size(); ++i) {
        if (!IsTagWhiteSpace(m_text[i]))
            return m_text[i] == '{';
    }
    return false;
}

int TagText::LineNumberAt(size_t position) const {
    const size_t end = std::min(position, m_text.size());
    return 1 + static_cast<int>(
                   std::count(m_text.begin(), m_text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

}  // namespace KR
