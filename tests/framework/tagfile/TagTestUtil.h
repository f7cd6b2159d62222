#pragma once

#include <string>

#include "framework/tagfile/TagDir.h"

// Compact picture of a tree for comparisons: Dir<attr>{line(arg|arg);Sub{...}}; a line without
// arguments is its bare name; no <...> when the directory has no attribute.
inline std::string Dump(const KR::TagDir& dir) {
    std::string out = dir.Name();
    if (dir.Attribute())
        out += "<" + *dir.Attribute() + ">";
    out += "{";
    bool first = true;
    for (const auto& node : dir.Nodes()) {
        if (!first)
            out += ";";
        first = false;
        if (node->Type() == KR::TagNodeType::TYPE_TAGDIR) {
            out += Dump(static_cast<const KR::TagDir&>(*node));
            continue;
        }
        const auto& line = static_cast<const KR::TagLine&>(*node);
        out += line.Name();
        for (size_t i = 0; i < line.Tags().size(); ++i)
            out += (i == 0 ? "(" : "|") + line.Tags()[i];
        if (!line.Tags().empty())
            out += ")";
    }
    return out + "}";
}
