/*
 * Runs potwise-scenecheck on a folder of scene and prefab files and checks its report and exit
 * code. One test points it at the project's own assets, the other at a small temporary folder
 * built with Write, mixing valid and broken files. RunSceneCheck joins both output streams, so
 * messages are found whichever stream they use.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/support/TempDir.h"

namespace {

std::string RunSceneCheck(const std::filesystem::path& dir, int& exitCode) {
    std::string command = std::string(POTWISE_BIN_DIR) + "/potwise-scenecheck '" + dir.string() + "' 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    int status = pclose(pipe);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// Makes the parent folders first, since opening a file does not, and closes the file before
// returning, so the tool sees the full text.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

}  // namespace

// The committed assets pass: this is what CI runs.
TEST(SceneCheck, TheShippedAssetsPass) {
    int code = -1;
    std::string out = RunSceneCheck(std::filesystem::path(POTWISE_SOURCE_DIR) / "assets", code);
    EXPECT_EQ(code, 0) << out;
    // The leading comma and space keep "10 problems" from passing as "0 problems".
    EXPECT_NE(out.find(", 0 problems"), std::string::npos) << out;
}

// One line per refused file, naming it; the game's kinds are known; a prefab a scene places is
// looked up in the checked folder.
TEST(SceneCheck, PrintsOneLinePerRefusedFileAndExitsOne) {
    testsupport::TempDir dir;
    // Good.scene.json places this prefab by the name "UI/Tip", so it has to exist here for that
    // scene to pass.
    Write(dir.Path() / "Prefabs/UI/Tip.prefab.json",
          R"({"root": {"name": "Tip", "components": [{"type": "Label"}]}})");
    Write(dir.Path() / "Scenes/Good.scene.json", R"({"objects": [{"prefab": "UI/Tip"}]})");
    Write(
        dir.Path() / "Scenes/Bad.scene.json",
        R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "m_sortingOrder": "top"}]}]})");
    Write(dir.Path() / "Prefabs/Broken.prefab.json", R"({"root": )");
    int code = -1;
    std::string out = RunSceneCheck(dir.Path(), code);
    EXPECT_EQ(code, 1) << out;
    // The closing newline in the match shows that nothing follows the message on its line.
    EXPECT_NE(out.find("Bad.scene.json: object 'Canvas': Canvas field 'm_sortingOrder' is not an integer\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Broken.prefab.json: not valid JSON"), std::string::npos) << out;
    EXPECT_EQ(out.find("Good.scene.json"), std::string::npos) << out;
    // Tip, Good, Bad and Broken make four files, of which the last two are refused.
    EXPECT_NE(out.find("4 scene and prefab files checked, 2 problems"), std::string::npos) << out;
}
