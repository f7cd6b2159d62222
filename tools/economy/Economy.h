#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace economy {

// A level template's pot as the selling screen prices it.
struct PotInfo {
    std::string templateName;  // the template the level loads (Level7, or the cycle's Level12 for 37)
    int shards = 0;
    float totalWeight = 0.0f;
    int value = 0;  // coins the pot is worth: the base the buyers bid on
};

// One sale of a won level: the offers in order (the last is the best, behind a video).
struct Sale {
    int level = 0;
    int cost = 0;
    std::vector<int> offers;
    std::vector<std::string> badges;
};

// The template a normal level loads and its pot, read from the level templates under dir (the
// game's asset roots when dir is empty). None, with the reason in error, when it cannot be read.
std::optional<PotInfo> ReadPot(int level, const std::filesystem::path& dir, std::string& error);

// The sale after winning `level`: the win stores the next level number first, so the buyers bid as
// for level + 1.
Sale SellPot(int level, int cost);

// The whole report: per level the pot value, the offers' ranges and badge shares and the coins a
// player earns by each way of selling; with jsonl one JSON line per sale instead.
struct Options {
    int firstLevel = 1;
    int lastLevel = 40;
    int sales = 200;
    unsigned seed = 1;
    bool jsonl = false;
    std::filesystem::path templates;
};
// Writes to out; returns the exit code (1 when a template cannot be read).
int Run(const Options& options, std::string& out, std::string& errors);

// "A-B" or "A" into a range of levels; false for anything else.
bool ParseLevels(const std::string& text, int& first, int& last);

}  // namespace economy
