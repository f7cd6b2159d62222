#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"

namespace {

struct Result {
    int exitCode;
    std::string output;
};

Result RunGame(const std::string& args) {
    std::string command = std::string(POTWISE_BIN_DIR) + "/potwise " + args + " 2>&1";
    Result result{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        result.output.append(buffer, n);
    int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace

TEST(Runner, SameSeedFrameTimeAndInputGiveTheSameRun) {
    testsupport::TempDir dir;
    const auto input = dir.Path() / "input.txt";
    std::ofstream(input) << "5 down 360 640\n6 up 360 640\n20 drag 300 600 420 600 12\n";
    nlohmann::json dumps[2];
    for (int i = 0; i < 2; ++i) {
        const auto run = dir.Path() / ("run" + std::to_string(i));
        const auto dump = dir.Path() / ("state" + std::to_string(i) + ".json");
        Result r = RunGame("--headless --scene EngineShowcase --frames 90 --seed 11 --dt 0.02 --data-dir " +
                           run.string() + " --input " + input.string() + " --dump-state " + dump.string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        dumps[i] = ReadJson(dump);
    }
    EXPECT_EQ(dumps[0], dumps[1]);
    EXPECT_EQ(dumps[0]["frame"], 90);
    EXPECT_EQ(dumps[0]["scenes"], nlohmann::json::array({"EngineShowcase"}));
    EXPECT_GE(dumps[0]["liveObjects"].get<int>(), 1);
    EXPECT_TRUE(dumps[0]["store"].is_object());
}

TEST(Runner, RefusesBadArgumentsClearly) {
    struct Case {
        std::string args;
        std::string says;
    };
    const Case cases[] = {
        {"--headless --scene NoSuchScene --frames 1", "Unknown scene 'NoSuchScene'"},
        {"--headless --screenshot-at nope", "FRAME:FILE"},
        {"--headless --input /no/such/file", "input"},
        {"--headless --dt 0", "dt"},
    };
    for (const Case& c : cases) {
        Result r = RunGame(c.args);
        EXPECT_NE(r.exitCode, 0) << c.args;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

TEST(Runner, BadInputScriptIsRefusedBeforeTheRun) {
    testsupport::TempDir dir;
    const auto input = dir.Path() / "input.txt";
    std::ofstream(input) << "1 down 1 2\n2 wiggle\n";
    Result r =
        RunGame("--headless --frames 1 --data-dir " + dir.Path().string() + " --input " + input.string());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("input script line 2"), std::string::npos) << r.output;
}
