// potwise-genassets: draws and synthesises the game's pictures and sounds into a folder. The same build
// always writes the same bytes, so the build can run it every time without churn.

#include <chrono>
#include <filesystem>

#include <fmt/core.h>
#include <CLI/CLI.hpp>

#include "tools/genassets/Generators.h"

int main(int argc, char** argv) {
    CLI::App app{"Generates the game's textures, UI shapes, sprites, paint stamp, icon and sounds."};
    std::string outDir;
    bool quiet = false;
    app.add_option("--out", outDir, "Output folder (created when missing)")->required();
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
    genassets::Output out{outDir};
    auto font = genassets::Font::LoadDefault();
    if (!font) {
        out.Fail("the UI captions need a font");
    }
    genassets::GenerateBackgrounds(out);
    genassets::GenerateParticles(out);
    genassets::GenerateRichSheet(out);
    if (font)
        genassets::GenerateUi(out, *font);
    genassets::GeneratePaint(out);
    genassets::GenerateGameIcon(out);
    genassets::GenerateSounds(out);

    if (!out.Ok()) {
        fmt::print(stderr, "potwise-genassets: failed; see the lines above\n");
        return 1;
    }
    if (!quiet) {
        auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        fmt::print("potwise-genassets: wrote {} files into {} in {} ms\n", out.Written().size(), outDir,
                   ms.count());
    }
    return 0;
}
