// potwise-economy: the game's economy as a designer sees it, computed by the game's own code.
#include <cstdio>

#include <CLI/CLI.hpp>

#include "engine/core/Log.h"
#include "tools/economy/Economy.h"

// Checks the arguments, runs the report and prints it. Exit code 2 means a bad level range or
// sales count, 1 that some template could not be read, 0 success.
int main(int argc, char** argv) {
    CLI::App cli{"Pot values, offer prices and badge shares, and the coins a player earns, per level."};
    economy::Options options;
    std::string levels = "1-40";
    std::string templates;
    cli.add_option("--levels", levels, "Levels A-B (or one level A); default 1-40");
    cli.add_option("--sales", options.sales, "Sales simulated per level; default 200");
    cli.add_option("--seed", options.seed, "Seed of the shared random generator; default 1");
    cli.add_flag("--jsonl", options.jsonl, "One JSON line per sale instead of the table");
    cli.add_option("--templates", templates, "Folder of the level templates; default the game's assets")
        ->check(CLI::ExistingDirectory);
    CLI11_PARSE(cli, argc, argv);
    // The range arrives as text because it may be "A-B" or "A"; this call both checks it and fills
    // in the two level fields.
    if (!economy::ParseLevels(levels, options.firstLevel, options.lastLevel)) {
        std::fprintf(stderr, "--levels: expected A-B with 1 <= A <= B, got '%s'\n", levels.c_str());
        return 2;
    }
    if (options.sales < 1 || options.sales > 1000000) {
        std::fprintf(stderr, "--sales: expected 1 to 1000000 sales a level, got %d\n", options.sales);
        return 2;
    }
    options.templates = templates;
    // Log messages are kept off stderr, so that it carries just the errors collected by Run.
    engine::Log::SetEchoToStderr(false);
    std::string out, errors;
    const int code = economy::Run(options, out, errors);
    // The report is printed even when some levels failed. Errors go to the other stream, so JSON
    // lines piped from stdout are not mixed with them.
    std::fputs(out.c_str(), stdout);
    std::fputs(errors.c_str(), stderr);
    return code;
}
