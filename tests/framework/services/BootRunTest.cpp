// A plain start of the game binary, read back from its state dump.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/engine/web/HttpTestServer.h"
#include "tests/support/TempDir.h"

namespace {

// The defaults describe a run that never started: no exit code, no output and a null state.
struct GameRun {
    int exitCode = -1;
    std::string output;
    nlohmann::json state;
};

// Starts the binary through the shell, without a window or a sound device, and waits for it to
// end. The arguments are pasted in unquoted, so one string can carry several options. Runs that
// share a directory also share the store and the dump path, so a test that needs a clean start
// takes a new TempDir.
GameRun RunGame(const testsupport::TempDir& dir, const std::string& args) {
    const auto dump = dir.Path() / "state.json";
    std::string command = "ALSOFT_DRIVERS=null " + std::string(POTWISE_BIN_DIR) +
                          "/potwise --headless --data-dir " + dir.Path().string() + " --dump-state " +
                          dump.string() + " " + args + " 2>&1";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    // Reading to the end of the pipe before closing it keeps a talkative child from blocking on a
    // full pipe.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        run.output.append(buffer, n);
    int status = pclose(pipe);
    // A process ended by a signal has no exit status of its own and is reported as -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(dump);
    // With exceptions off, a missing or broken dump gives a discarded value instead of a throw,
    // which is why the tests look at the exit code first.
    run.state = nlohmann::json::parse(in, nullptr, false);
    return run;
}

}  // namespace

TEST(BootRun, ScenesOpenInOrderAfterTwoFramesAndTheLogo) {
    testsupport::TempDir dir;
    GameRun run = RunGame(dir, "--frames 300");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& boot = run.state["boot"];
    // The play scene opens without a level, so it sends the flow through the level loader once.
    ASSERT_EQ(boot.size(), 5u) << boot.dump();
    EXPECT_EQ(boot[0]["scene"], "FirstScene");
    EXPECT_EQ(boot[0]["frame"], 1);
    EXPECT_EQ(boot[1]["scene"], "LoadingScene");
    EXPECT_GE(boot[1]["frame"].get<int>(), 3) << "two frames are drawn first";
    EXPECT_EQ(boot[2]["scene"], "IngameScene");
    EXPECT_EQ(boot.back()["scene"], "IngameScene") << "the play scene (through the level loader) stays open";
    // The logo stays two seconds, then the fade darkens for half a second before the switch.
    const int logoFrames = boot[2]["frame"].get<int>() - boot[1]["frame"].get<int>();
    // At 60 frames per second the logo takes 120 frames and the fade 30, which makes 150; up to
    // ten more are allowed for loading.
    EXPECT_GE(logoFrames, 150);
    EXPECT_LE(logoFrames, 160);
    EXPECT_EQ(boot[3]["scene"], "LoadLevelScene");
    EXPECT_EQ(boot[4]["scene"], "IngameScene");
    // The detour through the level loader costs two frames in total, one for each of the two
    // switches.
    EXPECT_EQ(boot[4]["frame"].get<int>(), boot[2]["frame"].get<int>() + 2);
    const auto& ads = run.state["ads"];
    EXPECT_TRUE(ads["initialised"]);
    EXPECT_TRUE(ads["bannerShown"]) << "the level start shows the banner";
    EXPECT_EQ(ads["adapter"]["interstitial"][0], "Loaded");
    EXPECT_EQ(run.state["remoteConfig"]["ready"], false) << "no source: no remote values";
    EXPECT_EQ(run.state["store"]["first_ad_level"], 1000000);
}

// Values given on the command line must be in the store before the ads code reads it, or the
// no-ads flag would come too late to hold back the banner. A bare number is stored as an integer,
// and the text: prefix marks a string.
TEST(BootRun, StoreFlagsAreInPlaceBeforeTheFirstScene) {
    testsupport::TempDir dir;
    GameRun run =
        RunGame(dir, "--frames 200 --store KR_NO_ADS=1 --store nickname=text:Potter --store COINS_NUMBER=-5");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.state["store"]["nickname"], "Potter");
    EXPECT_EQ(run.state["store"]["COINS_NUMBER"], -5);
    EXPECT_TRUE(run.state["ads"]["noAds"]);
    EXPECT_TRUE(run.state["ads"]["noBanner"]);
    EXPECT_FALSE(run.state["ads"]["bannerShown"]);

    // The four refusals are a missing equals sign, an empty key, a fraction, and a number beyond
    // 32 bits (the largest is 2147483647). Option errors end the program with code 2.
    for (const char* bad : {"--store KR_NO_ADS", "--store =1", "--store X=1.5", "--store X=99999999999"}) {
        GameRun refused = RunGame(dir, std::string("--frames 1 ") + bad);
        EXPECT_EQ(refused.exitCode, 2) << bad;
        EXPECT_NE(refused.output.find("--store expects"), std::string::npos) << refused.output;
    }
}

// Remote values arrive as text and are copied into the store as integers, where the ads code finds
// them. The same path is driven from a file, from the local test server and from an address that
// is refused.
TEST(BootRun, RemoteConfigFromAFileOrTheLocalServerReachesThePacing) {
    testsupport::TempDir dir;
    const auto file = dir.Path() / "remote.json";
    std::ofstream(file) << R"({"ad_on": "0", "first_ad": "30", "freq_ad": "20"})";
    GameRun run = RunGame(dir, "--frames 200 --remote-config " + file.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.state["remoteConfig"]["ready"], true);
    EXPECT_EQ(run.state["remoteConfig"]["values"]["ad_on"], "0");
    EXPECT_EQ(run.state["store"]["ad_on"], 0);
    EXPECT_EQ(run.state["store"]["first_ad"], 30);
    // An ad_on of 0 turns off banners and interstitials but leaves rewarded videos available,
    // since the player asks for those.
    EXPECT_TRUE(run.state["ads"]["noBanner"]);
    EXPECT_TRUE(run.state["ads"]["noInterstitial"]);
    EXPECT_FALSE(run.state["ads"]["noVideo"]);

    testsupport::HttpTestServer server;
    ASSERT_TRUE(server.Running());
    // A new directory keeps the values stored by the first run from standing in for the served
    // ones.
    testsupport::TempDir second;
    GameRun served = RunGame(second, "--frames 200 --remote-config " + server.Url("/ok"));
    ASSERT_EQ(served.exitCode, 0) << served.output;
    EXPECT_EQ(served.state["remoteConfig"]["values"]["freq_ad"], "20");

    testsupport::TempDir third;
    GameRun refused = RunGame(third, "--frames 5 --remote-config http://remote.example.com/remote.json");
    // A refused source does not stop the game: it says so in the output and carries on without
    // remote values.
    EXPECT_EQ(refused.exitCode, 0) << refused.output;
    EXPECT_NE(refused.output.find("is not an address on http://127.0.0.1"), std::string::npos)
        << refused.output;
    EXPECT_EQ(refused.state["remoteConfig"]["ready"], false);
}

// With nobody to press a close button, a headless run has to end its own ads. 800 frames are about
// 13 seconds at 60 frames per second, enough for both ads to be shown and closed.
TEST(BootRun, HeadlessAdsCloseByThemselvesAndTheRewardIsRecorded) {
    testsupport::TempDir dir;
    GameRun run = RunGame(dir, "--frames 800 --autoplay --scene AdsPlayground");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& ads = run.state["ads"];
    ASSERT_EQ(ads["rewarded"].size(), 1u) << ads.dump();
    EXPECT_EQ(ads["rewarded"][0]["place"], 0);
    EXPECT_EQ(ads["rewarded"][0]["result"], "SUCCESS");
    ASSERT_EQ(ads["interstitials"].size(), 1u) << "the playground's button shows one at once";
    EXPECT_TRUE(ads["adapter"]["screen"]["fullScreen"].is_null()) << "closed by itself";
}

// The real game: the bot skips the first level with a rewarded video.
TEST(BootRun, TheGamesSkipVideoIsWatchedAndRewarded) {
    testsupport::TempDir dir;
    GameRun run = RunGame(dir, "--frames 900 --autoplay --bot skip");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& ads = run.state["ads"];
    ASSERT_EQ(ads["rewarded"].size(), 1u) << ads.dump();
    EXPECT_EQ(ads["rewarded"][0]["place"], 0);
    EXPECT_EQ(ads["rewarded"][0]["result"], "SUCCESS");
    // 900 frames are 15 seconds at 60 frames per second, well short of the wait.
    EXPECT_EQ(ads["interstitials"].size(), 0u) << "the first interstitial waits 90 s of play";
    EXPECT_TRUE(ads["adapter"]["screen"]["fullScreen"].is_null()) << "closed by itself";
}
