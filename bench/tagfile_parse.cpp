// Tag file parsing throughput on a generated catalogue-like file of a few megabytes.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.h"
#include "framework/tagfile/TagFile.h"

namespace {

// About 4 MB: blocks of entries with quoted texts, numbers, lists, comments and nested directories.
const std::string& GeneratedFile() {
    // The lambda runs once, on the first call, and both benchmarks then share the same text. They
    // fetch it before their timed loops, so building it is not measured.
    static const std::string text = [] {
        std::string t = "Catalogue v1\n{\n";
        int n = 0;
        // The size is checked only between entries, so the text ends less than one entry past 4
        // MiB and every brace opened inside the loop is closed again.
        while (t.size() < 4u * 1024 * 1024) {
            t += "    Game g" + std::to_string(n) + "\n    {\n";
            t += "        APP \"Game Number " + std::to_string(n) + "\" com.studio.game" + std::to_string(n) +
                 " " + std::to_string(n % 7) + "   # entry\n";
            // The remainder keeps this number within 0 to 255: entry 300 gets 44.
            t += "        tint [255 " + std::to_string(n % 256) + " 0 255]\n";
            t += "        pos (1.5, -2.25, " + std::to_string(n) + ".0)\n";
            t += "        // a comment line\n\n";
            t += "        note 'it \"works\"' plain words here\n";
            t += "        Stats\n        {\n            plays " + std::to_string(n * 13) + "\n        }\n";
            t += "    }\n";
            ++n;
        }
        return t + "}\n";
    }();
    return text;
}

void BM_TagFileLoadFromData(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    const std::string& text = GeneratedFile();
    for (auto _ : state) {
        // Each round parses into a new object, so its construction and destruction are timed too.
        KR::TagFile file;
        const int result = file.LoadFromData(text);
        benchmark::DoNotOptimize(result);
        if (result != 0)
            state.SkipWithError("generated file did not parse");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TagFileLoadFromData)->Unit(benchmark::kMillisecond);

void BM_TagFileSaveToString(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    KR::TagFile file;
    // Parsed once outside the loop, so only the writing is timed.
    file.LoadFromData(GeneratedFile());
    std::string out;
    for (auto _ : state) {
        const int result = file.SaveToString(out);
        benchmark::DoNotOptimize(result);
    }
    // The rate counts the written text, not the generated input, and takes its length from the
    // last round.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(out.size()));
}
BENCHMARK(BM_TagFileSaveToString)->Unit(benchmark::kMillisecond);

}  // namespace
