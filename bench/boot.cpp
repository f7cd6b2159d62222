// Start of the game binary to the first frame of the play scene: a plain start (first scene, loading
// scene with the studio logo, the fade) with --until scene:IngameScene. range(0): 0 headless at the
// fixed frame time, 1 in a window (under xvfb-run when there is no display), where the logo's two
// seconds and the fade pass in real time. Reported: median_ms and p99_ms of the whole process.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/FrameTimes.h"

namespace {

std::string Command(bool window, const std::filesystem::path& dataDir) {
    // The game binary sits beside the benchmarks in build/bin.
    std::string game = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "potwise").string();
    std::string args =
        " --until scene:IngameScene --frames 3000 --data-dir " + dataDir.string() + " >/dev/null 2>&1";
    if (!window)
        return "ALSOFT_DRIVERS=null " + game + " --headless" + args;
    const char* display = std::getenv("DISPLAY");
    if (display && *display)
        return "ALSOFT_DRIVERS=null " + game + args;
    return "ALSOFT_DRIVERS=null xvfb-run -a -s '-screen 0 720x1280x24' " + game + args;
}

void BootToPlayScene(benchmark::State& state) {
    const bool window = state.range(0) == 1;
    const auto dataDir = std::filesystem::temp_directory_path() / "potwise-bench-boot";
    std::vector<double> ms;
    for (auto _ : state) {
        std::filesystem::remove_all(dataDir);
        const std::string command = Command(window, dataDir);
        auto start = std::chrono::steady_clock::now();
        int rc = std::system(command.c_str());
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (rc != 0) {
            state.SkipWithError("the game did not reach the play scene");
            break;
        }
    }
    ReportFrameTimes(state, ms);
    std::filesystem::remove_all(dataDir);
}

}  // namespace

BENCHMARK(BootToPlayScene)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
