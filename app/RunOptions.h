#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// What the command line asked for (see README, "Automation interface").
struct RunOptions {
    bool headless = false;
    int frames = -1;         // -1: until the window closes (headless: a default length)
    std::string until;       // stop when this event happens ("scene:NAME")
    double dt = 1.0 / 60.0;  // headless frame time, seconds
    unsigned seed = 0;
    std::string dataDir;
    std::string inputFile;
    std::string dumpState;
    std::string scene;
    std::vector<std::pair<int, std::string>> screenshots;  // frame, file
    bool autoplay = false;
    std::vector<std::pair<std::string, std::string>> settings;  // --set KEY=VALUE
    // Which frames are drawn: "none" (no GL context), "shots" (only the frames read back; the
    // headless default) or "every"; empty: the default of the run's kind.
    std::string render;
    std::string stage;        // --stage FIX|FIRE|SPRAY: the level opens at that stage
    int special = -1;         // --special N: the run starts special level N
    std::string bot = "win";  // --bot SCENARIO: what --autoplay plays
    // --store KEY=VALUE: an integer, or with KEY=text:VALUE a text, written before the first scene.
    struct StoredValue {
        std::string key;
        bool isText = false;
        int intValue = 0;
        std::string textValue;
    };
    std::vector<StoredValue> stores;
    std::string remoteConfig;  // --remote-config FILE|URL
};

// Parses argv; returns the exit code to stop with when it is not a run (help, bad arguments).
std::optional<int> ParseRunOptions(int argc, char** argv, RunOptions& options);

}  // namespace app
