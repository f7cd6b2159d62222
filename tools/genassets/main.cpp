// potwise-genassets: draws and synthesises the game's pictures and sounds into a folder. The same build
// always writes the same bytes, so the build can run it every time without churn.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include <fmt/core.h>
#include <CLI/CLI.hpp>

#include "tools/genassets/Generators.h"

namespace {

// Runs the jobs on a few threads. Each job has its own Output, so nothing is shared while they run;
// the results are gathered in job order afterwards.
std::vector<genassets::Output> RunJobs(const std::vector<genassets::Job>& jobs, const std::string& outDir,
                                       int threads) {
    std::vector<genassets::Output> outputs(jobs.size(), genassets::Output{outDir});
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++)
            jobs[i].run(outputs[i]);
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    for (auto& t : pool)
        t.join();
    return outputs;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Generates the game's textures, UI shapes, sprites, paint stamp, icon and sounds."};
    std::string outDir;
    bool quiet = false;
    int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    app.add_option("--out", outDir, "Output folder (created when missing)")->required();
    app.add_option("--jobs", threads, "Threads to draw with (output is the same for any number)")
        ->check(CLI::Range(1, 64));
    app.add_flag("--quiet", quiet, "Print nothing on success");
    CLI11_PARSE(app, argc, argv);

    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec || !std::filesystem::is_directory(outDir)) {
        fmt::print(stderr, "potwise-genassets: cannot create the output folder {}: {}\n", outDir,
                   ec ? ec.message() : "not a folder");
        return 1;
    }

    auto start = std::chrono::steady_clock::now();
    auto font = genassets::Font::LoadDefault();
    auto outputs = RunJobs(genassets::AllJobs(font.get()), outDir, threads);
    size_t written = 0;
    bool ok = true;
    for (const auto& out : outputs) {
        written += out.Written().size();
        ok = ok && out.Ok();
    }
    if (!ok) {
        fmt::print(stderr, "potwise-genassets: failed; see the lines above\n");
        return 1;
    }
    if (!quiet) {
        auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        fmt::print("potwise-genassets: wrote {} files into {} in {} ms\n", written, outDir, ms.count());
    }
    return 0;
}
