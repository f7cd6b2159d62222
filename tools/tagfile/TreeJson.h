#pragma once

#include <string>

namespace KR {
class TagDir;
}

namespace tagtool {

// The tree as JSON: {"name":s,"attribute":s|null,"nodes":[{"line":s,"args":[s...]} | {"dir":DIR}...]}.
// Written without recursion, so a deeply nested file prints as well as a flat one.
std::string TreeToJson(const KR::TagDir& root);

// A JSON string literal; invalid UTF-8 is replaced rather than refused.
std::string JsonString(const std::string& text);

}  // namespace tagtool
