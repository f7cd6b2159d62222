// Bake time of every level template, as the build runs the baker (2 templates at a time, the
// target being under 30 s on 2 cores).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path BinDir() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

fs::path Recipes() {
    return fs::path(__FILE__).parent_path().parent_path() / "tools/bake/recipes";
}

void BakeAllTemplates(benchmark::State& state) {
    const fs::path out = fs::temp_directory_path() / fmt::format("bench-bake-{}", ::getpid());
    const std::string command =
        fmt::format("{} --out {} --recipes {} -j {} > /dev/null", (BinDir() / "potwise-bake").string(),
                    out.string(), Recipes().string(), state.range(0));
    for (auto _ : state) {
        fs::remove_all(out);
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("potwise-bake failed");
            break;
        }
    }
    fs::remove_all(out);
}

}  // namespace

BENCHMARK(BakeAllTemplates)->Arg(1)->Arg(2)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();
