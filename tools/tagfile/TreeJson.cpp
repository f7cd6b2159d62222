/*
 * Turns a tag directory tree into compact JSON by appending to one string in tree order.
 * TreeToJson keeps its own stack of open directories; OpenDir writes the start of each, and the
 * loop writes the closing brackets once its children run out. Names, attributes and arguments all
 * pass through JsonString, which quotes and escapes them.
 */
#include "tools/tagfile/TreeJson.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "framework/tagfile/TagDir.h"

namespace tagtool {

std::string JsonString(const std::string& text) {
    return nlohmann::ordered_json(text).dump(-1, ' ', false,
                                             nlohmann::ordered_json::error_handler_t::replace);
}

namespace {

// Leaves the object and its nodes array open; the caller must close both.
void OpenDir(const KR::TagDir& dir, std::string& out) {
    out += "{\"name\":" + JsonString(dir.Name()) + ",\"attribute\":";
    out += dir.Attribute() ? JsonString(*dir.Attribute()) : "null";
    out += ",\"nodes\":[";
}

void WriteLine(const KR::TagLine& line, std::string& out) {
    out += "{\"line\":" + JsonString(line.Name()) + ",\"args\":[";
    for (size_t i = 0; i < line.Tags().size(); ++i) {
        if (i > 0)
            out += ',';
        out += JsonString(line.Tags()[i]);
    }
    out += "]}";
}

}  // namespace

std::string TreeToJson(const KR::TagDir& root) {
    struct Frame {
        const KR::TagDir* dir;
        // Index of the next child to write, so a directory resumes where it left off after a
        // sub-directory closes.
        size_t next;
    };
    std::string out;
    OpenDir(root, out);
    std::vector<Frame> open{{&root, 0}};
    while (!open.empty()) {
        Frame& frame = open.back();
        const auto& nodes = frame.dir->Nodes();
        if (frame.next == nodes.size()) {
            open.pop_back();
            // A sub-directory also closes its {"dir":...} wrapper.
            out += open.empty() ? "]}" : "]}}";
            continue;
        }
        if (frame.next > 0)
            out += ',';
        // The index moves on before the push_back below, which may reallocate the stack and leave
        // frame dangling.
        const KR::TagNode& node = *nodes[frame.next++];
        if (node.Type() == KR::TagNodeType::TYPE_TAGLINE) {
            WriteLine(static_cast<const KR::TagLine&>(node), out);
        } else {
            const auto& dir = static_cast<const KR::TagDir&>(node);
            out += "{\"dir\":";
            OpenDir(dir, out);
            open.push_back({&dir, 0});
        }
    }
    return out;
}

}  // namespace tagtool
