/*
 * Runs the potwise-tagfile program as a child process and checks its exit code and the JSON it
 * prints. RunTool() collects both, and the tests parse the output before comparing, so spacing is
 * ignored while key order still counts through ordered_json. The input files come from the data
 * folder in the source tree.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace {

struct ToolRun {
    int exitCode;
    std::string out;
};

// The command goes through a shell, which drops the error stream so that only standard output is
// collected. An exit code of -1 means the pipe could not be opened or the child did not exit
// normally; a program the shell cannot find shows up as the shell's own code, 127.
ToolRun RunTool(const std::string& args) {
    const std::string command = std::string(POTWISE_BIN_DIR "/potwise-tagfile ") + args + " 2>/dev/null";
    ToolRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    // Called after the output has been read to its end; pclose waits for the child and hands back
    // its status, which needs the W macros to decode.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

const std::string DATA = POTWISE_SOURCE_DIR "/tests/framework/tagfile/data/";

TEST(TagTool, PrintsTheTreeInFileOrder) {
    const ToolRun run = RunTool(DATA + "sample.txt");
    EXPECT_EQ(run.exitCode, 0);
    const auto expected =
        nlohmann::ordered_json::parse(R"json({"result":0,"root":{"name":"Catalogue","attribute":"v1",
        "nodes":[{"line":"APP","args":["Pot Master","com.studio.potmaster","3"]},
                 {"line":"tint","args":["[255 128 0 255]"]},
                 {"line":"pos","args":["(1.5, -2 3)"]},
                 {"dir":{"name":"Shop","attribute":"sale","nodes":[{"line":"price","args":["120"]},
                                                                   {"line":"open","args":["yes"]}]}}]}})json");
    EXPECT_EQ(nlohmann::ordered_json::parse(run.out), expected) << run.out;
}

// A failed load still prints a complete JSON document, with the default root name and no nodes, so
// a reader can parse the output in both cases.
TEST(TagTool, FailedLoadPrintsResultOneAndExitsOne) {
    const ToolRun broken = RunTool(DATA + "broken.txt");
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_EQ(nlohmann::ordered_json::parse(broken.out),
              nlohmann::ordered_json::parse(
                  R"({"result":1,"root":{"name":"TagFile","attribute":null,"nodes":[]}})"));
    EXPECT_EQ(RunTool(DATA + "does-not-exist.txt").exitCode, 1);
}

TEST(TagTool, GetReadsTypedArguments) {
    // A failed conversion is reported in "ok", not in the exit code, which stays 0. "value" is
    // still printed when the line exists but does not fit: pos has three numbers, so vector2 gives
    // false along with the first two. It is left out when the line is not found. The lower-case
    // "shop/open" shows that the path ignores case here.
    const struct {
        std::string args;
        std::string json;
    } cases[] = {
        {"--get APP --arg 0 --as string", R"({"ok":true,"value":"Pot Master"})"},
        {"--get APP --arg 2 --as int", R"({"ok":true,"value":3})"},
        {"--get APP --arg 1 --as int", R"({"ok":false,"value":0})"},
        {"--get shop/open --as bool", R"({"ok":true,"value":true})"},
        {"--get Shop/price --as float", R"({"ok":true,"value":120.0})"},
        {"--get pos --as vector3", R"({"ok":true,"value":[1.5,-2.0,3.0]})"},
        {"--get pos --as vector2", R"({"ok":false,"value":[1.5,-2.0]})"},
        {"--get tint --as colorf", R"({"ok":true,"value":[255.0,128.0,0.0,255.0]})"},
        {"--get Shop/missing --as int", R"({"ok":false})"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool(DATA + "sample.txt " + c.args);
        EXPECT_EQ(run.exitCode, 0) << c.args;
        EXPECT_EQ(nlohmann::ordered_json::parse(run.out), nlohmann::ordered_json::parse(c.json)) << c.args;
    }
    const ToolRun colour = RunTool(DATA + "sample.txt --get tint --as color");
    const auto value = nlohmann::json::parse(colour.out)["value"];
    // "color" scales the components to 0..1, where "colorf" above leaves them alone: 128 / 255 is
    // about 0.502 and 255 / 255 is 1.
    EXPECT_NEAR(value[1].get<double>(), 0.502, 1e-3);
    EXPECT_NEAR(value[0].get<double>(), 1.0, 1e-5);
}

}  // namespace
