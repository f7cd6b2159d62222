/*
 * Scans the raw text once, tracking whether it is inside a string and how many brackets are open,
 * and gives up at the first bracket beyond the bound.
 */
#include "engine/scene/JsonDepth.h"

namespace engine {

bool JsonDepth::Within(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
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
            // With maxDepth 2, the third '[' of "[[[" raises depth to 3 and fails.
            if (++depth > maxDepth)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace engine
