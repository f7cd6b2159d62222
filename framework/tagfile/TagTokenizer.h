#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace KR {

// Strips leading white space, a comment ("//" or "#" outside double quotes) and the white space
// before it. The result is a view into line; empty when nothing is left.
std::string_view CleanString(std::string_view line);

// Cleans the line and splits it into words, quoted texts and bracketed lists. Empties tokens first;
// false when the cleaned line is empty.
bool TokenizeLine(std::string_view line, std::vector<std::string>& tokens);

}  // namespace KR
