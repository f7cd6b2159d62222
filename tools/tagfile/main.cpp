// potwise-tagfile: prints a tag file as JSON, or reads one argument of one tag line.
//   potwise-tagfile FILE                                -> {"result":0|1,"root":DIR}
//   potwise-tagfile FILE --get PATH --arg N --as TYPE   -> {"ok":bool,"value":v}
// The exit code is the loader's result.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "framework/tagfile/TagFile.h"
#include "tools/tagfile/TreeJson.h"

namespace {

using Json = nlohmann::ordered_json;

// v must point at count floats in a row; callers pass the address of a glm vector's x, with the
// other components directly behind it.
Json VectorJson(const float* v, int count) {
    Json array = Json::array();
    for (int i = 0; i < count; ++i)
        array.push_back(v[i]);
    return array;
}

// Reads argument argc of line as type into {"ok":...,"value":...}.
Json ReadArg(const KR::TagLine& line, int argc, const std::string& type) {
    // The ordered JSON type keeps insertion order, so ok is printed before value. Both are written
    // even when the read fails, so a reader has to test ok before using value.
    Json result;
    bool ok = false;
    Json value;
    if (type == "string") {
        std::string s;
        ok = line.GetArgString(argc, s);
        value = s;
    } else if (type == "int") {
        int32_t i = 0;
        ok = line.GetArgInt(argc, i);
        value = i;
    } else if (type == "bool") {
        bool b = false;
        ok = line.GetArgBool(argc, b);
        value = b;
    } else if (type == "float") {
        float f = 0;
        ok = line.GetArgFloat(argc, f);
        value = f;
    } else if (type == "vector2") {
        glm::vec2 v;
        ok = line.GetArgVector2(argc, v);
        value = VectorJson(&v.x, 2);
    } else if (type == "vector3") {
        glm::vec3 v;
        ok = line.GetArgVector3(argc, v);
        value = VectorJson(&v.x, 3);
    } else {
        // Takes both color and colorf, told apart by the flag. No other name gets here, because
        // the option check in main accepts only the listed types.
        glm::vec4 c;
        ok = line.GetArgColor(argc, c, type == "colorf");
        value = VectorJson(&c.x, 4);
    }
    result["ok"] = ok;
    result["value"] = value;
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Prints a tag file as JSON, or reads one argument of one tag line"};
    std::string file;
    std::string path;
    int arg = 0;
    std::string type = "string";
    app.add_option("FILE", file, "tag file to read")->required();
    auto* get = app.add_option("--get", path, "tag line to look up, as DIR/SUBDIR/NAME");
    // Giving --arg or --as without --get is refused while parsing. With --get alone, argument 0 is
    // read as a string.
    app.add_option("--arg", arg, "argument index, from 0")->needs(get);
    app.add_option("--as", type, "how to read the argument")
        ->check(CLI::IsMember({"string", "int", "bool", "float", "vector2", "vector3", "color", "colorf"}))
        ->needs(get);
    CLI11_PARSE(app, argc, argv);

    KR::TagFile tagFile;
    // The result is kept for the exit code and does not stop the output: a failed load still
    // prints JSON. A failed lookup or argument read shows only as ok false and leaves the exit
    // code alone.
    const int result = tagFile.Load(file);

    std::string out;
    // Tests whether the option was given, not whether path has text.
    if (get->count() > 0) {
        const KR::TagLine* line = tagFile.GetTag(path);
        // An unknown path prints ok false with no value key at all, unlike a failed read of a line
        // that exists.
        out = line != nullptr ? ReadArg(*line, arg, type).dump(-1, ' ', false, Json::error_handler_t::replace)
                              : std::string("{\"ok\":false}");
    } else {
        // Joined as text because TreeToJson already returns finished JSON; putting it into a Json
        // string would quote it a second time.
        out = "{\"result\":" + std::to_string(result) + ",\"root\":" + tagtool::TreeToJson(tagFile.Root()) +
              "}";
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fputc('\n', stdout);
    return result;
}
