/*
 * Turns argv into the RunOptions that the runner reads. CLI11 writes plain options straight into
 * that struct, while repeatable and numeric launch options land in RawOptions first, because they
 * need splitting or go out as settings. After the parse, the raw values are converted and
 * appended, and only then are combinations checked, since that check reads the converted lists. A
 * step that ends the run hands back an exit code; an empty optional means go on.
 */
#include "app/RunOptions.h"

#include <cstdint>
#include <cstdio>

#include <CLI/CLI.hpp>

namespace app {
namespace {

bool ParseScreenshot(const std::string& text, std::pair<int, std::string>& out) {
    auto colon = text.find(':');
    // Splits at the first colon, so "30:a:b.png" is frame 30 and file "a:b.png"; ":a.png" and
    // "30:" are refused.
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size())
        return false;
    try {
        size_t used = 0;
        int frame = std::stoi(text.substr(0, colon), &used);
        // stoi stops quietly at the first character it can't read: "12x:a.png" uses 2 characters
        // while the colon is at 3, so it fails here. Frames count from 1 because the runner
        // increments its counter before the first step.
        if (used != colon || frame < 1)
            return false;
        out = {frame, text.substr(colon + 1)};
        return true;
    } catch (...) {
        // stoi throws both for text without a number and for one too large for int; either way the
        // request is just malformed.
        return false;
    }
}

// KEY=INTEGER or KEY=text:VALUE.
bool ParseStore(const std::string& text, RunOptions::StoredValue& out) {
    auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        return false;
    // The key is filled in before the value is known to be good, so out is only usable when the
    // result is true.
    out.key = text.substr(0, eq);
    std::string value = text.substr(eq + 1);
    // rfind from position 0 can match only at the start, which makes it a prefix test.
    // "name=text:" therefore stores an empty text, while "name=" falls through to stoll and is
    // refused.
    if (value.rfind("text:", 0) == 0) {
        out.isText = true;
        out.textValue = value.substr(5);
        return true;
    }
    try {
        size_t used = 0;
        long long n = std::stoll(value, &used);
        // Reading as long long lets 3000000000 parse and then be refused by range, instead of
        // being cut down to an int. "12abc" fails on length, 2 characters used of 5.
        if (used != value.size() || n < INT32_MIN || n > INT32_MAX)
            return false;
        out.intValue = static_cast<int>(n);
        return true;
    } catch (...) {
        return false;
    }
}

// What the command line gives as text or numbers before it is turned into run options.
struct RawOptions {
    std::vector<std::string> shots;
    std::vector<std::string> sets;
    std::vector<std::string> stores;
    // -1 lies below the ranges the parser accepts for both numbers, so it can only mean the option
    // was not given; 0 is a valid special level.
    int level = -1;
    int special = -1;
};

// Options are bound by reference, so o and raw must outlive the parse; an option that is absent
// leaves its default untouched.
void DeclareOptions(CLI::App& cli, RunOptions& o, RawOptions& raw) {
    cli.add_flag("--headless", o.headless, "Run without a window (the default when there is no display)");
    cli.add_option("--frames", o.frames, "Number of frames to run, then stop")
        ->check(CLI::Range(0, 100000000));
    cli.add_option("--until", o.until, "Stop when this happens: scene:NAME (that scene is open)");
    // A range alone lets NaN through: every comparison with it is false.
    cli.add_option("--dt", o.dt, "Fixed frame time in seconds for headless runs")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                double dt = 0.0;
                size_t used = 0;
                try {
                    dt = std::stod(text, &used);
                } catch (...) {
                    // Unreadable text leaves dt at 0, so even an empty text, whose length matches
                    // 0, is refused by the range below.
                    used = 0;
                }
                // The negated form is what refuses NaN. The length test refuses "1/60", where stod
                // reads just the "1".
                if (used != text.size() || !(dt >= 0.0001 && dt <= 1.0))
                    return "--dt needs seconds from 0.0001 to 1, got '" + text + "'";
                // To CLI11 an empty string from a validator means the value is accepted.
                return std::string();
            },
            "SECONDS in [0.0001, 1]"));
    cli.add_option("--seed", o.seed, "Seed of the shared random generator");
    cli.add_option("--data-dir", o.dataDir, "Persistent data directory (the store lives here)");
    cli.add_option("--input", o.inputFile, "Timed pointer and key events (see README)")
        ->check(CLI::ExistingFile);
    cli.add_option("--dump-state", o.dumpState, "Write the final state as JSON to this file");
    cli.add_option("--scene", o.scene, "Open this registered scene first");
    cli.add_option("--screenshot-at", raw.shots, "FRAME:FILE, write a PNG of that frame (repeatable)");
    cli.add_flag("--autoplay", o.autoplay, "Let the bot play by itself");
    cli.add_option("--level", raw.level, "Level number for scenes that show one level")
        ->check(CLI::Range(1, 1000000));
    cli.add_option("--special", raw.special, "Special level number for scenes that show one level")
        ->check(CLI::Range(0, 1000000));
    cli.add_option("--render", o.render, "Which frames are drawn: none, shots (headless default) or every")
        ->check(CLI::IsMember({"none", "shots", "every"}));
    cli.add_option(
           "--bot", o.bot,
           "What --autoplay plays: win (every level to its end), overfire, skip, best-offer or buy-special")
        ->check(CLI::IsMember({"win", "overfire", "skip", "best-offer", "buy-special"}));
    cli.add_option("--stage", o.stage,
                   "Open the level at this stage, the earlier ones done: FIX, FIRE, SPRAY or SELL")
        ->check(CLI::IsMember({"FIX", "FIRE", "SPRAY", "SELL"}));
    cli.add_option("--set", raw.sets, "KEY=VALUE, override an application setting (repeatable)");
    cli.add_option("--store", raw.stores,
                   "KEY=VALUE, write an integer (or KEY=text:VALUE, a text) into the store before the first "
                   "scene (repeatable)");
    cli.add_option(
        "--remote-config", o.remoteConfig,
        "FILE or URL (http://127.0.0.1 or http://localhost) with the remote values, a JSON object of texts");
}

// The repeatable and derived options into the run options; an exit code when one is malformed.
std::optional<int> TakeRawOptions(const RawOptions& raw, RunOptions& o) {
    for (const std::string& s : raw.shots) {
        std::pair<int, std::string> shot;
        if (!ParseScreenshot(s, shot)) {
            std::fprintf(stderr, "--screenshot-at expects FRAME:FILE with FRAME >= 1, got '%s'\n", s.c_str());
            return 2;
        }
        o.screenshots.push_back(shot);
    }
    for (const std::string& s : raw.sets) {
        // The first '=' ends the key, so "a=b=c" sets a to "b=c"; an empty value passes here.
        auto eq = s.find('=');
        if (eq == std::string::npos || eq == 0) {
            std::fprintf(stderr, "--set expects KEY=VALUE, got '%s'\n", s.c_str());
            return 2;
        }
        o.settings.emplace_back(s.substr(0, eq), s.substr(eq + 1));
    }
    for (const std::string& s : raw.stores) {
        RunOptions::StoredValue value;
        if (!ParseStore(s, value)) {
            std::fprintf(stderr, "--store expects KEY=INTEGER or KEY=text:VALUE, got '%s'\n", s.c_str());
            return 2;
        }
        o.stores.push_back(value);
    }
    // Appended after the --set pairs, and the runner applies the list in order, so this comes
    // later than a --set of the same key.
    if (raw.level >= 0)
        o.settings.emplace_back("launch.level", std::to_string(raw.level));
    // Goes out twice: as a setting, and as the number LevelLaunch puts into the level manager
    // before the first scene.
    if (raw.special >= 0) {
        o.settings.emplace_back("launch.special", std::to_string(raw.special));
        o.special = raw.special;
    }
    return std::nullopt;
}

// Options that do not go together; an exit code when they are given anyway.
std::optional<int> CheckCombinations(const RunOptions& o) {
    // An empty render passes, as the runner later resolves it to "shots" or "every".
    if (o.render == "none" && !o.screenshots.empty()) {
        std::fprintf(stderr,
                     "--render none draws nothing, so there is no picture for --screenshot-at; "
                     "use --render shots or every\n");
        return 2;
    }
    // The runner cuts off the first six characters to get the scene name, so the prefix must be
    // certain by then.
    if (!o.until.empty() && o.until.rfind("scene:", 0) != 0) {
        std::fprintf(stderr, "--until expects scene:NAME, got '%s'\n", o.until.c_str());
        return 2;
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> ParseRunOptions(int argc, char** argv, RunOptions& o) {
    CLI::App cli{"Potwise 3D: mend, fire, paint and sell clay pots."};
    RawOptions raw;
    DeclareOptions(cli, o, raw);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help arrives as an exception too; exit prints the text and gives 0 for it. Callers must
        // therefore test whether a code is present, not whether it is nonzero.
        return cli.exit(e);
    }
    if (auto code = TakeRawOptions(raw, o))
        return code;
    return CheckCombinations(o);
}

}  // namespace app
