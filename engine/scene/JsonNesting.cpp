/*
 * Scans the text in one pass, counting lines and, outside strings, open brackets, and stops at the
 * first bracket past the limit.
 */
#include "engine/scene/JsonNesting.h"

namespace engine {

bool JsonNestsDeeperThan(std::string_view text, int limit, int& line) {
    int depth = 0;
    int lineNumber = 1;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n')
            ++lineNumber;
        if (inString) {
            if (c == '\\')
                ++i;  // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                // Written only on this path, so the caller's variable keeps its old value when the
                // result is false.
                line = lineNumber;
                return true;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace engine
