/*
 * Writes a directory tree as indented text and refuses words that would not read back the same.
 * Writer walks the tree; each header or tag line becomes a list of words, TokenText picks a form
 * for each word, and WriteWords tokenizes the joined line and compares it with the words before
 * appending it. The first failure ends the walk with a reason, and the output then holds just the
 * part written so far.
 */
#include "framework/tagfile/TagWriter.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "framework/tagfile/TagChars.h"
#include "framework/tagfile/TagDir.h"
#include "framework/tagfile/TagTokenizer.h"

namespace KR {
namespace {

// At four blanks a level, indentation ends at 64 blanks.
constexpr int MAX_INDENT_DEPTH = 16;

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool HasLineBreak(std::string_view text) {
    for (char c : text) {
        if (IsTagLineBreak(c))
            return true;
    }
    return false;
}

bool HasWhiteSpace(std::string_view text) {
    for (char c : text) {
        if (IsTagWhiteSpace(c))
            return true;
    }
    return false;
}

bool StartsComment(std::string_view text) {
    return Contains(text, "#") || Contains(text, "//");
}

// A plain word: nothing the tokenizer or the comment scan would treat specially.
bool IsSafeBare(std::string_view token) {
    // A double quote anywhere is refused because it would flip the comment scan for the rest of
    // the line.
    if (token.empty() || HasWhiteSpace(token) || Contains(token, "\"") || StartsComment(token))
        return false;
    // Leading braces get quotes as well: the tokenizer takes a brace as a plain word, so the
    // read-back in WriteWords would not notice one that looks like a block mark.
    return std::string_view("\"'([{}").find(token.front()) == std::string_view::npos;
}

// A bracketed list whose first closing bracket is its last character reads back as it is.
bool IsSafeList(std::string_view token) {
    if (token.size() < 2 || HasLineBreak(token) || Contains(token, "\"") || StartsComment(token))
        return false;
    const char closer = token.front() == '(' ? ')' : token.front() == '[' ? ']' : '\0';
    // "[1 2]" passes; "[1] 2]" does not, since the tokenizer would stop at the first "]".
    return closer != '\0' && token.find(closer) == token.size() - 1;
}

std::optional<std::string> TokenText(std::string_view token) {
    // No form can hold a line break, as TagText ends a line there without regard to quotes.
    if (HasLineBreak(token))
        return std::nullopt;
    if (IsSafeBare(token) || IsSafeList(token))
        return std::string(token);
    // The empty text also arrives here and becomes a pair of double quotes.
    if (!Contains(token, "\""))
        return fmt::format("\"{}\"", token);
    // Single quotes do not hide comment marks from CleanString, hence the extra test: 5" is
    // written '5"', while 5" #2 has no form and fails.
    if (!Contains(token, "'") && !StartsComment(token))
        return fmt::format("'{}'", token);
    return std::nullopt;
}

class Writer {
  public:
    Writer(std::string& out, std::string* error) : m_out(out), m_error(error) {}

    bool Write(const TagDir& root) {
        struct Frame {
            const TagDir* dir;
            size_t next;
        };
        if (!WriteHeader(root, 0))
            return false;
        // An explicit stack keeps deep trees from using up the call stack. Each frame remembers
        // its next child, and the stack's size is the depth of the children, 1 for those of the
        // root.
        std::vector<Frame> open{{&root, 0}};
        while (!open.empty()) {
            Frame& frame = open.back();
            const int depth = static_cast<int>(open.size());
            if (frame.next == frame.dir->Nodes().size()) {
                Indent(depth - 1);
                m_out.append("}\n");
                open.pop_back();
                continue;
            }
            // The counter advances before the push_back below, which may move the frames and leave
            // the reference to this one dangling.
            const TagNode& node = *frame.dir->Nodes()[frame.next++];
            if (node.Type() == TagNodeType::TYPE_TAGLINE) {
                if (!WriteLine(static_cast<const TagLine&>(node), depth))
                    return false;
            } else {
                const auto& dir = static_cast<const TagDir&>(node);
                if (!WriteHeader(dir, depth))
                    return false;
                open.push_back({&dir, 0});
            }
        }
        return true;
    }

  private:
    bool WriteHeader(const TagDir& dir, int depth) {
        if (!IsValidTagName(dir.Name()) || dir.Name().find('\0') != std::string::npos) {
            return Fail(fmt::format("directory name \"{}\" is not a valid name", dir.Name()));
        }
        std::vector<std::string> words{dir.Name()};
        // An attribute that is set but empty is still written, as a pair of quotes, and so stays
        // distinct from none.
        if (dir.Attribute())
            words.push_back(*dir.Attribute());
        if (!WriteWords(words, depth))
            return false;
        Indent(depth);
        m_out.append("{\n");
        return true;
    }

    bool WriteLine(const TagLine& line, int depth) {
        std::vector<std::string> words{line.Name()};
        words.insert(words.end(), line.Tags().begin(), line.Tags().end());
        return WriteWords(words, depth);
    }

    // One line of words, checked by reading it back.
    bool WriteWords(const std::vector<std::string>& words, int depth) {
        std::string text;
        for (const auto& word : words) {
            const auto written = TokenText(word);
            if (!written)
                return Fail(fmt::format("\"{}\" cannot be written as one word", word));
            if (!text.empty())
                text.push_back(' ');
            text.append(*written);
        }
        std::vector<std::string> readBack;
        TokenizeLine(text, readBack);
        // Words that are fine alone can clash: 5" and a#b give '5"' "a#b", where the first double
        // quote pairs with the second, so the # starts a comment and the line is refused.
        if (readBack != words)
            return Fail(fmt::format("the line {} would not read back the same", text));
        Indent(depth);
        m_out.append(text);
        m_out.push_back('\n');
        return true;
    }

    // Indentation stops growing past a few levels, so very deep trees do not write quadratic text.
    void Indent(int depth) { m_out.append(static_cast<size_t>(std::min(depth, MAX_INDENT_DEPTH)) * 4, ' '); }

    bool Fail(std::string reason) {
        // A null error drops the reason; the false result still stops the walk.
        if (m_error != nullptr)
            *m_error = std::move(reason);
        return false;
    }

    std::string& m_out;
    std::string* m_error;
};

}  // namespace

bool WriteTagText(const TagDir& root, std::string& out, std::string* error) {
    out.clear();
    return Writer(out, error).Write(root);
}

}  // namespace KR
