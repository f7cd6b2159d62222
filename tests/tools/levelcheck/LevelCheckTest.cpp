/*
 * Runs potwise-levelcheck on a temporary copy of one baked level, first untouched and then with
 * three values altered in its glTF text. CopyTemplate gathers the level's files, RunLevelCheck
 * returns the printed report and exit code, and Read loads the text for editing. The untouched run
 * comes first, so the problems reported later can be put down to the edits.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/support/TempDir.h"

namespace {

const std::filesystem::path kLevels = std::filesystem::path(POTWISE_BIN_DIR) / ".." / "assets" / "Levels";

// Returns both output streams as one text and hands the exit code back through the reference, with
// -1 for a run that did not exit normally.
std::string RunLevelCheck(const std::filesystem::path& dir, int& exitCode) {
    std::string command = std::string(POTWISE_BIN_DIR) + "/potwise-levelcheck " + dir.string() + " 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    int status = pclose(pipe);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// A copy of one baked template whose text can be edited.
void CopyTemplate(const std::string& name, const std::filesystem::path& to) {
    for (const auto& entry : std::filesystem::directory_iterator(kLevels)) {
        const std::string file = entry.path().filename().string();
        // The underscore after the name matters: "Level4_" takes in the level's side files but
        // leaves out "Level40.gltf".
        if (file == name + ".gltf" || file == name + ".bin" || file.rfind(name + "_", 0) == 0) {
            std::filesystem::copy_file(entry.path(), to / file);
        }
    }
}

std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(LevelCheck, ASoundTemplatePassesAndTamperedDataIsReported) {
    testsupport::TempDir dir;
    CopyTemplate("Level4", dir.Path());
    int code = -1;
    std::string out = RunLevelCheck(dir.Path(), code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("1 templates checked, 0 problems"), std::string::npos) << out;

    // A weight off by a hundredth, a group gap and a rolled shard.
    const auto file = dir.Path() / "Level4.gltf";
    std::string text = Read(file);
    // Only the first weight changes, and it becomes 99.5 whatever it was before.
    text = std::regex_replace(text, std::regex("\"m_weight\": ?([0-9.]+)"), "\"m_weight\": 99.5",
                              std::regex_constants::format_first_only);
    // Not limited to the first match, so no shard keeps group 1 while group 3 is in use, which
    // leaves the gap.
    text = std::regex_replace(text, std::regex("\"m_groupID\": ?1"), "\"m_groupID\": 3");
    // Roll the first shard of the assembled pot by 4.5 degrees about z.
    text = std::regex_replace(text, std::regex("\"name\": ?\"Pot_Part_00\","),
                              "\"name\": \"Pot_Part_00\", \"rotation\": [0, 0, 0.0392598, 0.9992290],",
                              std::regex_constants::format_first_only);
    // The temporary stream closes at the end of this statement, so the tool reads a complete file.
    // The rotation is stored as x, y, z, w with half the angle: sin 2.25° is 0.03926 and cos 2.25°
    // is 0.99923.
    std::ofstream(file) << text;
    out = RunLevelCheck(dir.Path(), code);
    // One run must report all three edits, so the tool may not stop at the first problem.
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("does not match its volume"), std::string::npos) << out;
    EXPECT_NE(out.find("groups are not numbered from 0 without gaps"), std::string::npos) << out;
    EXPECT_NE(out.find("Pot_Part_00: rolled by"), std::string::npos) << out;
    EXPECT_NE(out.find("Level4: "), std::string::npos);
}
