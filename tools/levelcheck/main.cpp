// potwise-levelcheck DIR: checks every level template in DIR and prints one line per problem.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/core/Log.h"
#include "game/GameKinds.h"
#include "tools/levelcheck/LevelCheck.h"

int main(int argc, char** argv) {
    CLI::App cli{"Checks level templates: shards, weights, groups, supports, places and the pick."};
    std::string dir;
    cli.add_option("DIR", dir, "Folder of .gltf level templates")->required()->check(CLI::ExistingDirectory);
    CLI11_PARSE(cli, argc, argv);
    engine::Log::SetEchoToStderr(false);
    Potwise::RegisterGameKinds();

    // Directory iteration has no fixed order, so the paths are gathered first and sorted; the
    // problem lines then come out in the same order on every run. Subfolders are not entered.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() == ".gltf")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    // Exit code 2 keeps an empty folder apart from 1, which means problems were found.
    if (files.empty()) {
        std::fprintf(stderr, "no .gltf templates in %s\n", dir.c_str());
        return 2;
    }
    // Counts lines, not files: one template with three problem lines adds three.
    int problems = 0;
    for (const auto& file : files) {
        for (const std::string& line : levelcheck::CheckTemplate(file)) {
            std::printf("%s\n", line.c_str());
            ++problems;
        }
    }
    std::printf("%zu templates checked, %d problems\n", files.size(), problems);
    return problems == 0 ? 0 : 1;
}
