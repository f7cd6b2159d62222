// The game logic's speed headless without rendering: the bot plays a fixed autoplay run of the game
// binary with --render none, and the run's own summary gives its game seconds and real seconds.
// Reported: speedup (game seconds per real second, median of the runs; the budget is 1000).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Game and real seconds from "... N frames, G s of game time, R s of real time".
bool ReadSummary(const std::string& output, double& game, double& real) {
    const size_t at = output.find(" frames, ");
    return at != std::string::npos &&
           std::sscanf(output.c_str() + at, " frames, %lf s of game time, %lf s of real time", &game,
                       &real) == 2;
}

void HeadlessAutoplay(benchmark::State& state) {
    // The game binary sits beside the benchmarks in build/bin.
    const std::string game =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "potwise").string();
    const auto dataDir = std::filesystem::temp_directory_path() / "potwise-bench-headless";
    const std::string command =
        "ALSOFT_DRIVERS=null " + game + " --headless --render none --autoplay --seed 1 --frames " +
        std::to_string(state.range(0)) + " --data-dir " + dataDir.string() + " 2>/dev/null";
    std::vector<double> speedups;
    for (auto _ : state) {
        std::filesystem::remove_all(dataDir);
        std::string output;
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[512];
        while (pipe && std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        const int rc = pipe ? pclose(pipe) : -1;
        double gameSeconds = 0.0, realSeconds = 0.0;
        if (rc != 0 || !ReadSummary(output, gameSeconds, realSeconds) || realSeconds <= 0.0) {
            state.SkipWithError("the autoplay run failed or printed no summary");
            break;
        }
        speedups.push_back(gameSeconds / realSeconds);
    }
    std::filesystem::remove_all(dataDir);
    if (speedups.empty())
        return;
    std::sort(speedups.begin(), speedups.end());
    state.counters["speedup"] = speedups[speedups.size() / 2];
}

}  // namespace

// 20000 frames at 1/60 s: about 5.5 minutes of play, a dozen levels won by the bot.
BENCHMARK(HeadlessAutoplay)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(5);
