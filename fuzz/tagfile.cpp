// Parses arbitrary bytes as a tag file, walks the tree, reads every argument as every type, looks
// lines up by path, then saves and reparses: a tree that saves must read back the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "framework/tagfile/TagFile.h"
#include "framework/tagfile/TextDecode.h"

namespace {

// Runs from one below the first index to one past the last, so both out-of-range sides are tried:
// a line with 3 arguments is read at -1, 0, 1, 2, 3. Results are ignored, as the reads only have
// to return.
void ReadEveryArgument(const KR::TagLine& line) {
    for (int argc = -1; argc <= line.ArgCount(); ++argc) {
        std::string s;
        int32_t i;
        uint32_t u;
        int64_t l;
        float f;
        bool b;
        glm::vec2 v2;
        glm::vec3 v3;
        glm::vec4 c;
        glm::quat q;
        line.GetArgString(argc, s);
        line.GetArgInt(argc, i);
        line.GetArgDword(argc, u);
        line.GetArgInt64(argc, l);
        line.GetArgFloat(argc, f);
        line.GetArgBool(argc, b);
        line.GetArgVector2(argc, v2);
        line.GetArgVector3(argc, v3);
        line.GetArgColor(argc, c, false);
        line.GetArgColor(argc, c, true);
        line.GetArgQuaternion(argc, q, true);
        (void)line.GetOrgArg(argc);
    }
    (void)line.ToString();
}

// Every line of the tree, read and looked up again by its path from the root.
void Walk(const KR::TagFile& file) {
    // An explicit stack instead of recursion, so deeply nested input cannot exhaust the call stack
    // here.
    std::vector<std::pair<const KR::TagDir*, std::string>> open{{&file.Root(), ""}};
    while (!open.empty()) {
        // This copies the entry, which must happen before pop_back destroys it.
        auto [dir, path] = open.back();
        open.pop_back();
        for (const KR::TagLine* line : dir->Lines()) {
            ReadEveryArgument(*line);
            (void)file.GetTag(path + line->Name());
            (void)file.GetNextTag(line);
        }
        for (const KR::TagDir* sub : dir->Dirs()) {
            (void)file.GetDir(path + sub->Name(), sub->Attribute());
            (void)file.GetNextDir(sub, sub->Attribute());
            // The root's path is empty and each level adds its name and a slash: line "b" in
            // directory "a" is looked up as "a/b".
            open.push_back({sub, path + sub->Name() + "/"});
        }
    }
}

// Compares two trees pair by pair, again with an explicit stack. Order counts: children are
// matched by index, so the same nodes in another order are a difference.
bool SameTree(const KR::TagDir& a, const KR::TagDir& b) {
    std::vector<std::pair<const KR::TagDir*, const KR::TagDir*>> open{{&a, &b}};
    while (!open.empty()) {
        auto [x, y] = open.back();
        open.pop_back();
        // The sizes must match before the loop below, which indexes both node lists with the same
        // i.
        if (x->Name() != y->Name() || x->Attribute() != y->Attribute() ||
            x->Nodes().size() != y->Nodes().size()) {
            return false;
        }
        for (size_t i = 0; i < x->Nodes().size(); ++i) {
            const KR::TagNode& nx = *x->Nodes()[i];
            const KR::TagNode& ny = *y->Nodes()[i];
            if (nx.Type() != ny.Type() || nx.Name() != ny.Name())
                return false;
            // Both types are known to be equal here, so testing nx alone makes the casts of both
            // nodes valid. Directories are queued and compared later; lines are compared at once
            // by their tags.
            if (nx.Type() == KR::TagNodeType::TYPE_TAGDIR) {
                open.push_back({static_cast<const KR::TagDir*>(&nx), static_cast<const KR::TagDir*>(&ny)});
            } else if (static_cast<const KR::TagLine&>(nx).Tags() !=
                       static_cast<const KR::TagLine&>(ny).Tags()) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetEchoToStderr(false);
        return true;
    }();
    (void)quiet;

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Each input is tried twice, as raw bytes and after DecodeText, so the parser meets text that
    // did not pass through the decoder as well.
    for (const std::string& text : {bytes, KR::DecodeText(bytes)}) {
        KR::TagFile file;
        // The result is not checked, so whatever tree the load leaves is walked even after an
        // error.
        file.LoadFromData(text);
        Walk(file);
        (void)file.GetTag(text.substr(0, 64));
        (void)file.GetDir(text.substr(0, 64), text.substr(0, 8));

        std::string saved;
        // A nonzero result means the tree could not be saved, which is allowed and ends this
        // round.
        if (file.SaveToString(saved) != 0)
            continue;
        KR::TagFile reread;
        // Once a save has succeeded, its text must load without error and give an equal tree;
        // anything else aborts, which the fuzzer reports.
        if (reread.LoadFromData(saved) != 0 || !SameTree(file.Root(), reread.Root()))
            std::abort();
    }
    return 0;
}
