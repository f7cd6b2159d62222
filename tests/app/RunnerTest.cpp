/*
 * Starts the built game as a separate process and judges it from outside: by its exit code, its
 * printed output and the JSON state it dumps. RunGame runs one command line to its end, and
 * ReadJson loads a dump afterwards. Tests that need files put their scripts, stores and dumps in a
 * temporary directory of their own, so nothing carries over from one test to the next.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"

namespace {

struct Result {
    // -1 when the program could not be started or did not exit normally.
    int exitCode;
    std::string output;
};

Result RunGame(const std::string& args) {
    // Both output streams go into one text, so a test finds a message whichever stream it was
    // printed to.
    std::string command = std::string(POTWISE_BIN_DIR) + "/potwise " + args + " 2>&1";
    Result result{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    // The pipe is read to its end before pclose, so a run with much output cannot block on a full
    // pipe while it is being waited for.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        result.output.append(buffer, n);
    int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// A missing or malformed file gives a discarded value instead of an exception; is_object is false
// for it.
nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace

TEST(Runner, SameSeedFrameTimeAndInputGiveTheSameRun) {
    testsupport::TempDir dir;
    const auto input = dir.Path() / "input.txt";
    // The leading number is the frame, so all this input falls within the 90 frames of the run.
    std::ofstream(input) << "5 down 360 640\n6 up 360 640\n20 drag 300 600 420 600 12\n";
    nlohmann::json dumps[2];
    for (int i = 0; i < 2; ++i) {
        // Each run gets its own data directory; with a shared one the second would start from what
        // the first had stored.
        const auto run = dir.Path() / ("run" + std::to_string(i));
        const auto dump = dir.Path() / ("state" + std::to_string(i) + ".json");
        Result r = RunGame("--headless --scene EngineShowcase --frames 90 --seed 11 --dt 0.02 --data-dir " +
                           run.string() + " --input " + input.string() + " --dump-state " + dump.string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        dumps[i] = ReadJson(dump);
    }
    // The whole dumps are compared, so anything in them that depended on real time or on the
    // directory's name would fail here.
    EXPECT_EQ(dumps[0], dumps[1]);
    // These checks on the contents keep two dumps that are equal but empty from passing.
    EXPECT_EQ(dumps[0]["frame"], 90);
    EXPECT_EQ(dumps[0]["scenes"], nlohmann::json::array({"EngineShowcase"}));
    EXPECT_GE(dumps[0]["liveObjects"].get<int>(), 1);
    EXPECT_TRUE(dumps[0]["store"].is_object());
}

TEST(Runner, RefusesBadArgumentsClearly) {
    struct Case {
        std::string args;
        // A piece of the message the run must print, so a failure for some other reason does not
        // count as the right refusal.
        std::string says;
    };
    // The numeric settings are tried with text, a number with text after it, NaN, a value far out
    // of range and one that is merely not allowed: 3 samples is a fine number but not one of 1, 2,
    // 4, 8.
    const Case cases[] = {
        {"--headless --scene NoSuchScene --frames 1", "Unknown scene 'NoSuchScene'"},
        {"--headless --screenshot-at nope", "FRAME:FILE"},
        {"--headless --input /no/such/file", "input"},
        {"--headless --dt 0", "dt"},
        {"--headless --dt nan", "--dt needs seconds"},
        {"--headless --frames 1 --set foo=bar", "unknown setting 'foo'"},
        {"--headless --frames 1 --set renderSamples=abc", "renderSamples = 'abc' refused"},
        {"--headless --frames 1 --set renderSamples=4abc", "refused"},
        {"--headless --frames 1 --set renderSamples=3", "one of 1, 2, 4, 8"},
        {"--headless --frames 1 --set renderSamples=1e300", "refused"},
        {"--headless --frames 1 --set renderSamples=nan", "refused"},
        {"--headless --frames 1 --set launch.level=nan", "launch.level = 'nan' refused"},
        {"--headless --frames 1 --set launch.level=1e300", "from 1 to 1e+06"},
        {"--headless --frames 1 --set launch.special=2.5", "a whole number"},
        {"--headless --frames 1 --set autoplay=yes", "0 or 1"},
        {"--headless --frames 1 --level 0", "--level"},
    };
    for (const Case& c : cases) {
        Result r = RunGame(c.args);
        // Expectations rather than assertions, so one wrong case does not hide those after it.
        EXPECT_NE(r.exitCode, 0) << c.args;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

TEST(Runner, BadInputScriptIsRefusedBeforeTheRun) {
    testsupport::TempDir dir;
    const auto input = dir.Path() / "input.txt";
    std::ofstream(input) << "1 down 1 2\n2 wiggle\n";
    Result r =
        RunGame("--headless --frames 1 --data-dir " + dir.Path().string() + " --input " + input.string());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("input script line 2"), std::string::npos) << r.output;
}

TEST(Runner, AcceptedSettingsReachTheRun) {
    testsupport::TempDir dir;
    const auto dump = dir.Path() / "state.json";
    // Three --set options in one command must all be accepted for the run to exit with 0.
    Result r = RunGame(
        "--headless --frames 2 --scene LevelViewer --set launch.level=3 --set renderSamples=2 --set "
        "savePassword=x "
        "--data-dir " +
        dir.Path().string() + " --dump-state " + dump.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The level shown in the dump proves that the setting had its effect: launch.level=3 must lead
    // to the template "Level3".
    EXPECT_EQ(ReadJson(dump)["levelViewer"]["template"], "Level3");
}

TEST(Runner, AStateDumpThatCannotBeWrittenFailsTheRun) {
    testsupport::TempDir dir;
    // The parent folders do not exist, and the run is expected to fail rather than create them.
    const auto dump = dir.Path() / "no" / "such" / "folder" / "state.json";
    Result r =
        RunGame("--headless --frames 1 --data-dir " + dir.Path().string() + " --dump-state " + dump.string());
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("could not be written"), std::string::npos) << r.output;
    // The success line must be absent too, otherwise the output would both report the failure and
    // claim the file.
    EXPECT_EQ(r.output.find("  state: "), std::string::npos) << "not reported as written:\n" << r.output;
}

// Stored bytes that are not UTF-8 (a damaged or foreign file) still give a whole dump: the stray bytes
// are written as \xNN, every other value as it is, and the store says which entry it was.
TEST(Runner, AStoreWithTextThatIsNotUtf8StillDumpsWhole) {
    testsupport::TempDir dir;
    {
        // The inner block ends with the database closed, so the game opens a finished file.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir.Path() / "store.sqlite").c_str(), &db), SQLITE_OK);
        // The casts store the raw bytes as text; a bare X'..' literal would be stored as a blob.
        // FF can never occur in UTF-8, and C3 opens a two-byte character that is cut off here, so
        // one value and one key are invalid.
        const char* sql =
            "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK(kind IN ('int', "
            "'float', 'string')), value) WITHOUT ROWID;"
            "INSERT INTO kv VALUES('COINS_NUMBER', 'int', 120);"
            "INSERT INTO kv VALUES('name', 'string', CAST(X'506FFF74' AS TEXT));"
            "INSERT INTO kv VALUES(CAST(X'4BC3' AS TEXT), 'string', 'ok');";
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    const auto dump = dir.Path() / "state.json";
    Result r =
        RunGame("--headless --frames 1 --data-dir " + dir.Path().string() + " --dump-state " + dump.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    nlohmann::json state = ReadJson(dump);
    // Checked before indexing, since a dump that failed to parse has no members to look up.
    ASSERT_TRUE(state.is_object()) << r.output;
    EXPECT_EQ(state["store"]["COINS_NUMBER"], 120);
    // The doubled backslash stands for a single one: the stray byte appears in the dump as the
    // four characters \xFF.
    EXPECT_EQ(state["store"]["name"], "Po\\xFFt");
    EXPECT_EQ(state["store"]["K\\xC3"], "ok");
    EXPECT_NE(r.output.find("\"name\" holds text that is not valid UTF-8"), std::string::npos) << r.output;
}

TEST(Runner, AScriptTapPressesTheNamedButtonAndAnUnknownNameStopsTheRun) {
    testsupport::TempDir dir;
    const auto input = dir.Path() / "input.txt";
    const auto dump = dir.Path() / "state.json";
    // The script starts with a UTF-8 byte order mark and a comment line; both have to be skipped
    // for the taps to be read.
    std::ofstream(input)
        << "\xEF\xBB\xBF# the loose view, then its next group\n5 tap LooseButton\n10 tap LooseButton\n";
    Result r = RunGame("--headless --frames 20 --scene LevelViewer --level 1 --data-dir " +
                       dir.Path().string() + " --input " + input.string() + " --dump-state " + dump.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    nlohmann::json viewer = ReadJson(dump)["levelViewer"];
    EXPECT_EQ(viewer["view"], "loose");
    // The second tap moves from group 0 to group 1, but a level with a single group stays at 0.
    EXPECT_EQ(viewer["group"], viewer["groups"].get<int>() > 1 ? 1 : 0);

    // The file is replaced by a script whose first tap is good, so the run gets under way before
    // it meets the unknown name.
    std::ofstream(input, std::ios::trunc) << "2 tap LooseButton\n4 tap NoSuchButton\n";
    r = RunGame("--headless --frames 20 --scene LevelViewer --data-dir " + dir.Path().string() + " --input " +
                input.string());
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("input script line 2"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("'NoSuchButton'"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("stops at frame 4"), std::string::npos) << r.output;
}
