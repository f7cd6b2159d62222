/*
 * Splits one line of text into tokens. TokenizeLine first lets CleanString cut the comment and the
 * outer white space, then picks a helper by the first character of each token; the helper fills
 * the token and returns the position after it. Because the comment is cut first, single quotes and
 * brackets do not protect a comment mark.
 */
#include "framework/tagfile/TagTokenizer.h"

#include "framework/tagfile/TagChars.h"

namespace KR {

std::string_view CleanString(std::string_view line) {
    size_t begin = 0;
    while (begin < line.size() && IsTagWhiteSpace(line[begin]))
        ++begin;

    size_t end = line.size();
    bool inQuotes = false;
    for (size_t i = begin; i < line.size(); ++i) {
        const char c = line[i];
        // For example, key "a//b" // note keeps key "a//b", but 'a#b' is cut to 'a. An unclosed
        // double quote shields the rest of the line.
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (!inQuotes && (c == '#' || (c == '/' && i + 1 < line.size() && line[i + 1] == '/'))) {
            end = i;
            break;
        }
    }

    while (end > begin && IsTagWhiteSpace(line[end - 1]))
        --end;
    return line.substr(begin, end - begin);
}

namespace {

// A quoted token: the text after the opening quote up to the closing one (or the end of the line).
// Returns where scanning goes on.
size_t TakeQuoted(std::string_view text, size_t pos, char quote, std::string& token) {
    const size_t close = text.find(quote, pos + 1);
    if (close == std::string_view::npos) {
        token.assign(text.substr(pos + 1));
        return text.size();
    }
    token.assign(text.substr(pos + 1, close - pos - 1));
    return close + 1;
}

// A bracketed list, kept with its brackets, up to and including the closer (or to the end).
size_t TakeList(std::string_view text, size_t pos, char closer, std::string& token) {
    // The first closer ends the list, without nesting: ((1) 2) splits into ((1) and 2).
    const size_t close = text.find(closer, pos + 1);
    const size_t end = close == std::string_view::npos ? text.size() : close + 1;
    token.assign(text.substr(pos, end - pos));
    return end;
}

// Quotes and brackets inside a word are ordinary characters: pos(1 2) gives pos(1 and 2).
size_t TakeWord(std::string_view text, size_t pos, std::string& token) {
    size_t end = pos;
    while (end < text.size() && !IsTagWhiteSpace(text[end]))
        ++end;
    token.assign(text.substr(pos, end - pos));
    return end;
}

}  // namespace

bool TokenizeLine(std::string_view line, std::vector<std::string>& tokens) {
    tokens.clear();
    const std::string_view text = CleanString(line);
    if (text.empty())
        return false;

    size_t pos = 0;
    while (pos < text.size()) {
        std::string token;
        switch (text[pos]) {
            case '"':
                pos = TakeQuoted(text, pos, '"', token);
                break;
            case '\'':
                pos = TakeQuoted(text, pos, '\'', token);
                break;
            case '(':
                pos = TakeList(text, pos, ')', token);
                break;
            case '[':
                pos = TakeList(text, pos, ']', token);
                break;
            default:
                pos = TakeWord(text, pos, token);
                break;
        }
        // An empty pair of quotes yields an empty token, which is kept so that later arguments
        // hold their index.
        tokens.push_back(std::move(token));
        // White space is optional after a closing quote or bracket: "a"b gives a and b.
        while (pos < text.size() && IsTagWhiteSpace(text[pos]))
            ++pos;
    }
    return true;
}

}  // namespace KR
