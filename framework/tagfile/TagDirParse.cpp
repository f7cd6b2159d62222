#include <fmt/format.h>

#include "framework/tagfile/TagChars.h"
#include "framework/tagfile/TagDir.h"
#include "framework/tagfile/TagText.h"
#include "framework/tagfile/TagTokenizer.h"

namespace KR {

// Reads directories from the front of the text. Nesting is kept on an explicit stack instead of the
// call stack, so a deeply nested file cannot overflow it. What the tree takes in memory is counted as
// it grows: a text that would need more than kMaxTagTreeBytes fails (a few bytes of text per
// directory would otherwise cost a hundred times as much in memory). A sub-directory joins its parent only
// once it has parsed; on a failure the open sub-directories are dropped and the outer directory keeps what it
// had.
class TagDirParser {
  public:
    TagDirParser(TagText& text, std::string* error) : m_text(text), m_error(error) {}

    bool Parse(TagDir& top) {
        if (!ParseHeader(top))
            return false;
        m_open.push_back({nullptr, &top});
        while (!m_open.empty()) {
            if (m_text.IsEmpty()) {
                // An unclosed block is closed by the end of the text.
                while (!m_open.empty())
                    CloseInnermost();
                return true;
            }
            if (!ParseEntry())
                return false;
        }
        return true;
    }

  private:
    struct OpenDir {
        std::unique_ptr<TagDir> owned;  // null for the directory the parse started with
        TagDir* dir;
    };

    // Steps 1 to 4: the header line (name and optional attribute), then the line that opens the block.
    bool ParseHeader(TagDir& dir) {
        const size_t start = m_text.Position();
        const std::string_view header = m_text.GetLine();
        if (header.empty())
            return Fail(start, "missing directory header");
        if (!TokenizeLine(header, m_tokens) || m_tokens.empty() || m_tokens.size() > 2) {
            return Fail(start, "a directory header needs a name and at most one attribute");
        }
        if (!IsValidTagName(m_tokens[0]))
            return Fail(start, "invalid directory name");
        dir.SetName(m_tokens[0]);
        dir.SetAttribute(m_tokens.size() == 2 ? std::optional<std::string>(m_tokens[1]) : std::nullopt);

        size_t lineStart = m_text.Position();
        std::string_view line;
        while (line.empty() && !m_text.IsEmpty()) {
            lineStart = m_text.Position();
            line = CleanString(m_text.GetLine());
        }
        if (line.empty() || line.front() != '{')
            return Fail(lineStart, "expected \"{\" after a directory header");
        return true;
    }

    // Step 5: one line of the innermost open block.
    bool ParseEntry() {
        TagDir& dir = *m_open.back().dir;
        const size_t lineStart = m_text.Position();
        const std::string_view line = CleanString(m_text.GetLine());
        const bool braceFollows = m_text.NextNonWhiteIsOpenBrace();
        if (line.empty())
            return true;
        if (line.front() == '}') {
            CloseInnermost();
            return true;
        }
        TokenizeLine(line, m_tokens);
        if (braceFollows && IsValidTagName(m_tokens[0])) {
            // The header line is read again by the sub-directory itself.
            m_text.PutBack(lineStart);
            if (!Spend(lineStart, kDirCost + m_tokens[0].size()))
                return false;
            auto child = std::make_unique<TagDir>();
            child->SetParent(&dir);
            TagDir* opened = child.get();
            if (!ParseHeader(*opened))
                return false;
            m_open.push_back({std::move(child), opened});
            return true;
        }
        if (!Spend(lineStart, LineCost(m_tokens)))
            return false;
        auto tagLine = std::make_unique<TagLine>(std::move(m_tokens[0]));
        tagLine->SetParent(&dir);
        tagLine->m_tags.assign(std::make_move_iterator(m_tokens.begin() + 1),
                               std::make_move_iterator(m_tokens.end()));
        dir.AppendLine(std::move(tagLine));
        return true;
    }

    void CloseInnermost() {
        OpenDir closed = std::move(m_open.back());
        m_open.pop_back();
        if (closed.owned)
            m_open.back().dir->AppendDir(std::move(closed.owned));
    }

    // A node's object, its text and its places in the parent's lists, with the allocator's overhead.
    static constexpr size_t kAllocation = 16;
    static constexpr size_t kDirCost = sizeof(TagDir) + 2 * sizeof(void*) + kAllocation;
    static size_t LineCost(const std::vector<std::string>& tokens) {
        size_t cost = sizeof(TagLine) + 2 * sizeof(void*) + kAllocation;
        for (const std::string& token : tokens)
            cost += sizeof(std::string) + (token.size() > 15 ? token.size() + 1 + kAllocation : 0);
        return cost;
    }

    bool Spend(size_t position, size_t bytes) {
        m_spent += bytes;
        if (m_spent <= kMaxTagTreeBytes)
            return true;
        return Fail(position, fmt::format("the tree would take more than {} MiB", kMaxTagTreeBytes >> 20));
    }

    bool Fail(size_t position, std::string_view reason) {
        if (m_error != nullptr)
            *m_error = fmt::format("{} (line {})", reason, m_text.LineNumberAt(position));
        return false;
    }

    TagText& m_text;
    std::string* m_error;
    std::vector<OpenDir> m_open;
    std::vector<std::string> m_tokens;
    size_t m_spent = 0;
};

bool TagDir::ParseRecursive(TagText& text, std::string* error) {
    return TagDirParser(text, error).Parse(*this);
}

}  // namespace KR
