#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace KR {

// The remaining text of a parse. Reading a line consumes it from the front; putting consumed
// characters back is moving the front back to where they began.
class TagText {
  public:
    explicit TagText(std::string text) : m_text(std::move(text)) {}

    bool IsEmpty() const { return m_pos >= m_text.size(); }

    // The next line, up to the first CR, LF or NUL; the breaks that follow directly are consumed with
    // it, so runs of breaks count as one. Empty when nothing remains.
    std::string_view GetLine();

    // Whether the first character of the remaining text that is not white space is "{".
    bool NextNonWhiteIsOpenBrace() const;

    size_t Position() const { return m_pos; }
    void PutBack(size_t position) { m_pos = position; }

    // 1-based line number of a position, for diagnostics.
    int LineNumberAt(size_t position) const;

  private:
    std::string m_text;
    size_t m_pos = 0;
};

}  // namespace KR
