#pragma once

#include <string_view>

namespace engine {

// JSON parsers recurse once per nesting level, so outside text is measured before it is parsed.
class JsonDepth {
  public:
    // Whether no array or object in the text is nested deeper than maxDepth levels (brackets inside
    // strings do not count). Malformed text that stays shallow passes: the parser refuses it then.
    static bool Within(std::string_view text, int maxDepth);
};

}  // namespace engine
