// Which frames a run draws: none, only the frames read back, or every one.

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "tests/support/TempDir.h"

namespace {

struct GameRun {
    // Stays -1 when the program could not be started or was ended by a signal.
    int exitCode = -1;
    std::string output;
};

GameRun Potwise(const std::string& args) {
    GameRun run;
    // Standard error is folded into the pipe, so output holds messages from both streams. The
    // shell splits args into words.
    FILE* pipe = popen((std::string(POTWISE_BIN_DIR) + "/potwise " + args + " 2>&1").c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        run.output.append(buffer, n);
    // pclose waits for the program and returns a wait status, from which the exit code has to be
    // extracted.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The number of drawn frames the summary reports; 0 for "none".
int DrawnFrames(const std::string& output) {
    std::smatch m;
    if (std::regex_search(
            output, m, std::regex("drawn frames: (\\d+), [0-9.]+ ms median, [0-9.]+ ms p99, [0-9.]+ ms max")))
        return std::stoi(m[1]);
    // -1 means the summary line is missing, so such a run cannot pass for one that drew 0 frames.
    return output.find("drawn frames: none") != std::string::npos ? 0 : -1;
}

}  // namespace

TEST(RenderMode, DrawsOnlyTheFramesItIsAskedFor) {
    testsupport::TempDir dir;
    const std::string shot = (dir.Path() / "shot.png").string();
    struct Case {
        std::string args;
        int drawn;
    };
    // Each run lasts 12 frames, so "every" must report 12, while the shot cases count one drawn
    // frame per requested shot.
    const Case cases[] = {
        {"--render none", 0},
        {"", 0},  // headless default: shots, and no shot asked for
        {"--screenshot-at 7:" + shot, 1},
        {"--render shots --screenshot-at 3:" + shot + " --screenshot-at 9:" + shot, 2},
        {"--render every", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        GameRun r = Potwise("--headless --scene EngineShowcase --frames 12 --data-dir " +
                            dir.Path().string() + " " + c.args);
        // Stops the whole test at the first failed run, with the trace naming its arguments; a
        // wrong count only marks the case and goes on.
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(DrawnFrames(r.output), c.drawn) << r.output;
    }
}

TEST(RenderMode, NoneRefusesScreenshotsClearly) {
    testsupport::TempDir dir;
    GameRun r = Potwise("--headless --scene EngineShowcase --frames 5 --render none --screenshot-at 2:" +
                        (dir.Path() / "x.png").string());
    // A clash between two valid options must end with code 2 and a message giving the reason.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("--render none draws nothing"), std::string::npos) << r.output;
    // An unknown mode has to be refused as well, whatever the non-zero code.
    GameRun bad = Potwise("--headless --render sometimes");
    EXPECT_NE(bad.exitCode, 0);
}
