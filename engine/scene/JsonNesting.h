#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// How deeply authored JSON (templates, scenes, prefabs) may nest arrays and objects. Parsers that
// recurse per level (tinygltf's extras among them) would run out of stack on far deeper text; no
// authored file comes near this.
constexpr int kMaxJsonNesting = 128;

// Whether the arrays and objects of a JSON text nest deeper than limit, judged from the text alone
// (brackets inside strings do not count), before any parser sees it. line receives the 1-based line
// where the limit is first passed.
bool JsonNestsDeeperThan(std::string_view text, int limit, int& line);

}  // namespace engine
