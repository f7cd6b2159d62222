// A long headless run of one scene that draws every frame at one sample per pixel, read back only at
// the end: nothing waits for a frame there, so without a bound on the frames in flight the main
// thread ran ahead of the rasterizer and memory grew by megabytes a frame.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "tests/support/TempDir.h"

extern char** environ;

namespace {

// The environment for the measured run. Under AddressSanitizer freed memory waits in a quarantine that
// grows to a quarter of a gigabyte, which would read as growth: the run measured gets none.
std::vector<std::string> MeasuredEnvironment() {
    std::vector<std::string> env;
    bool asan = false;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (entry.rfind("ASAN_OPTIONS=", 0) == 0) {
            entry += ":quarantine_size_mb=0";
            asan = true;
        }
        env.push_back(entry);
    }
    if (!asan)
        env.push_back("ASAN_OPTIONS=quarantine_size_mb=0");
    return env;
}

// Peak resident memory of one run of the game in MiB, or -1 when it failed.
double PeakMiB(const testsupport::TempDir& dir, int frames) {
    const std::string game = std::string(POTWISE_BIN_DIR) + "/potwise";
    const std::string shot = std::to_string(frames) + ":" + (dir.Path() / "last.png").string();
    const std::string data = (dir.Path() / "data").string();
    const std::string count = std::to_string(frames);
    std::vector<std::string> args = {game,         "--headless", "--scene",         "EngineShowcase",
                                     "--render",   "every",      "--set",           "renderSamples=1",
                                     "--frames",   count,        "--screenshot-at", shot,
                                     "--data-dir", data};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = MeasuredEnvironment();
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, game.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}

TEST(FrameMemory, StaysFlatOverALongRenderedRun) {
    testsupport::TempDir dir;
    const double shortRun = PeakMiB(dir, 60);
    const double longRun = PeakMiB(dir, 360);
    ASSERT_GT(shortRun, 0) << "the short run failed";
    ASSERT_GT(longRun, 0) << "the long run failed";
    EXPECT_LT(longRun - shortRun, 40.0)
        << "peak MiB after 60 frames: " << shortRun << ", after 360: " << longRun;
}

}  // namespace
