#pragma once

#include <string>

namespace KR {

class TagDir;

// Writes a directory tree as tag file text that reads back to the same tree: each word bare where
// that is safe, else in double quotes, else in apostrophes. The format has no escapes, so a tree
// that cannot be written faithfully (a line break inside a word, a directory name that is not a
// valid name, ...) is refused: false, with the reason in error.
bool WriteTagText(const TagDir& root, std::string& out, std::string* error = nullptr);

}  // namespace KR
