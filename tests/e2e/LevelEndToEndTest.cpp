// Whole levels played headless by the bot through the real pointer path: a level won and the next one
// opened, a pot over-fired and the same level replayed, a special level and its way back.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"

namespace {

struct GameRun {
    int exitCode = -1;
    std::string output;
    nlohmann::json state;
};

GameRun Play(const testsupport::TempDir& dir, const std::string& args) {
    const std::string dump = (dir.Path() / "state.json").string();
    GameRun run;
    const std::string command =
        std::string(POTWISE_BIN_DIR) + "/potwise --headless --render none --data-dir " +
        (dir.Path() / "data").string() + " --dump-state " + dump + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(dump);
    run.state = nlohmann::json::parse(in, nullptr, false);
    return run;
}

// The analytics progression events of the run, as "status name".
std::vector<std::string> Progression(const nlohmann::json& state) {
    std::vector<std::string> events;
    for (const auto& e : state["analytics"]) {
        if (e["type"] == "progression")
            events.push_back(e["status"].get<std::string>() + " " + e["name"].get<std::string>());
    }
    return events;
}

}  // namespace

TEST(LevelEndToEnd, AWonLevelPaysCoinsAndOpensTheNextOne) {
    testsupport::TempDir dir;
    // Level 5 played to its end, sold, and a tap on opens level 6.
    GameRun r = Play(dir, "--autoplay --frames 1700 --store LAST_LEVEL=5");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(r.state.is_object()) << r.output;
    EXPECT_EQ(r.state["store"]["LAST_LEVEL"], 6);
    EXPECT_GT(r.state["store"]["COINS_NUMBER"].get<int>(), 0) << "the accepted offer paid coins";
    const auto events = Progression(r.state);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "start Level-5");
    EXPECT_EQ(events[1], "complete Level-5");
    EXPECT_EQ(r.state["level"]["template"], "Level6") << "the next normal level is open";
    EXPECT_NE(r.output.find("bot: 1 levels won, 0 lost"), std::string::npos) << r.output;
}

TEST(LevelEndToEnd, AnOverFiredPotLosesTheLevelAndTheReplayIsTheSameLevel) {
    testsupport::TempDir dir;
    GameRun r = Play(dir, "--autoplay --bot overfire --stage FIRE --frames 300 --store LAST_LEVEL=12");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(r.state.is_object()) << r.output;
    const auto events = Progression(r.state);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "start Level-12");
    EXPECT_EQ(events[1], "fail Level-12");
    EXPECT_EQ(r.state["store"]["LAST_LEVEL"], 12) << "a loss keeps the level";
    EXPECT_EQ(r.state["level"]["template"], "Level12") << "the replay opens the same level";
    EXPECT_FALSE(r.state["level"]["lost"].get<bool>()) << "a fresh play of it";
    EXPECT_GE(r.state["level"]["firingFactor"].get<float>(), 0.0f);
    EXPECT_NE(r.output.find("0 levels won, 1 lost"), std::string::npos) << r.output;
}

TEST(LevelEndToEnd, ASpecialLevelIsPlayedAndTheNextLoadIsTheNormalLevel) {
    testsupport::TempDir dir;
    GameRun started = Play(dir, "--special 2 --frames 200 --store LAST_LEVEL=8");
    ASSERT_EQ(started.exitCode, 0) << started.output;
    EXPECT_EQ(started.state["level"]["template"], "SLevel2");
    EXPECT_EQ(started.state["level"]["special"], 2);

    GameRun won = Play(dir, "--special 2 --autoplay --frames 2200 --store LAST_LEVEL=8");
    ASSERT_EQ(won.exitCode, 0) << won.output;
    EXPECT_EQ(won.state["store"]["LAST_LEVEL"], 8) << "a special level does not move the stored level";
    EXPECT_EQ(won.state["store"]["SPECIAL_LEVEL_3"], 2) << "special level 2 is stored as finished";
    EXPECT_EQ(won.state["level"]["template"], "Level8") << "after the win the next load is the normal level";
    // A special level reports under the stored normal level's name and sends no complete event.
    const auto events = Progression(won.state);
    ASSERT_GE(events.size(), 1u);
    EXPECT_EQ(events[0], "start Level-8");
    for (const std::string& e : events)
        EXPECT_EQ(e.find("complete"), std::string::npos) << e;
}

TEST(LevelEndToEnd, TheCommandLineOpensAStageOrASpecialLevel) {
    struct Case {
        std::string args;
        const char* stage;
        const char* level;
        int special;
        float firingFactor;
    };
    const Case cases[] = {
        {"--stage FIX", "FIX", "Level3", -1, 0.0f},
        {"--stage FIRE", "FIRE", "Level3", -1, 0.0f},
        {"--stage SPRAY", "SPRAY", "Level3", -1, 1.0f},  // assembled and fully fired
        {"--special 4", "FIX", "SLevel4", 4, 0.0f},
        {"--special 9", "FIX", "Level10", -1, 0.0f},  // no SLevel9: (9 - 34) rem 25 + 10 as a normal level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        testsupport::TempDir dir;
        GameRun r = Play(dir, c.args + " --frames 200 --store LAST_LEVEL=3");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const auto& level = r.state["level"];
        ASSERT_TRUE(level.is_object()) << r.output;
        EXPECT_EQ(level["stage"], c.stage);
        EXPECT_EQ(level["template"], c.level);
        EXPECT_EQ(level["special"], c.special);
        EXPECT_FLOAT_EQ(level["firingFactor"].get<float>(), c.firingFactor);
        EXPECT_EQ(level["started"], std::string(c.stage) != "FIX") << "a later stage counts as begun";
    }
    testsupport::TempDir dir;
    EXPECT_NE(Play(dir, "--stage GLAZE --frames 1").exitCode, 0);
}

// Every action of a won level is heard: the audio manager the boot brings up plays each one.
TEST(LevelEndToEnd, EveryActionOfAWonLevelPlaysItsSound) {
    testsupport::TempDir dir;
    GameRun r = Play(dir, "--autoplay --frames 1800 --store LAST_LEVEL=1");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(r.state["audio"].is_object()) << "no audio manager is running";
    const auto& played = r.state["audio"]["played"];
    for (const char* sound :
         {"pick", "snap", "kiln_fire_loop", "spray_loop", "reveal", "coin_tick", "sold_stamp"})
        EXPECT_GT(played.value(sound, 0), 0) << sound << " was never played";
    EXPECT_GE(played.value("snap", 0), 3) << "each shard snaps into place with a sound";
}

namespace {

int Sum(const nlohmann::json& prices) {
    int sum = 0;
    for (const auto& p : prices)
        sum += p.get<int>();
    return sum;
}

}  // namespace

TEST(LevelEndToEnd, ASkipByRewardedVideoWinsTheLevelAndChargesNoCoins) {
    testsupport::TempDir dir;
    GameRun r =
        Play(dir, "--autoplay --bot skip --frames 1500 --store LAST_LEVEL=3 --store COINS_NUMBER=100");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(r.state.is_object()) << r.output;
    const auto& rewarded = r.state["ads"]["rewarded"];
    ASSERT_GE(rewarded.size(), 1u);
    EXPECT_EQ(rewarded[0]["place"], 0) << "the video was shown for the skip";
    EXPECT_EQ(rewarded[0]["result"], "SUCCESS");
    const auto events = Progression(r.state);
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0], "start Level-3");
    EXPECT_EQ(events[1], "complete Level-3") << "a skipped level counts as won";
    EXPECT_EQ(events[2], "start Level-4");
    EXPECT_EQ(r.state["level"]["template"], "Level4") << "the next level is open";
    // The skip costs the video, not coins: the store holds what it held plus the sale that followed.
    EXPECT_EQ(r.state["offer"]["accepted"].size(), 1u);
    EXPECT_EQ(r.state["store"]["COINS_NUMBER"].get<int>(), 100 + Sum(r.state["offer"]["accepted"]));
}

TEST(LevelEndToEnd, TheBestOfferTakenByVideoPaysItsPrice) {
    testsupport::TempDir dir;
    // The run ends on the sold panel: the sale's offers are still on the screen then.
    GameRun r;
    for (int frames = 1300; frames <= 2400; frames += 40) {
        testsupport::TempDir run;
        r = Play(run,
                 "--autoplay --bot best-offer --stage SPRAY --store LAST_LEVEL=5 --store COINS_NUMBER=10 "
                 "--frames " +
                     std::to_string(frames));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        if (r.state["offer"]["sold"].get<bool>())
            break;
    }
    ASSERT_TRUE(r.state["offer"]["sold"].get<bool>()) << "the pot was never sold";
    const auto& offer = r.state["offer"];
    ASSERT_EQ(offer["accepted"].size(), 1u);
    EXPECT_EQ(offer["accepted"][0], offer["prices"].back()) << "the accepted price is the best offer";
    EXPECT_EQ(offer["badges"].back(), "best");
    EXPECT_EQ(r.state["store"]["COINS_NUMBER"].get<int>(), 10 + offer["accepted"][0].get<int>());
    const auto& rewarded = r.state["ads"]["rewarded"];
    ASSERT_EQ(rewarded.size(), 1u);
    EXPECT_EQ(rewarded[0]["place"], 1) << "the video was shown for the best offer";
    EXPECT_EQ(rewarded[0]["result"], "SUCCESS");
}

TEST(LevelEndToEnd, ASpecialLevelBoughtWithItsExactPriceIsWonTwiceAndPaysOnce) {
    testsupport::TempDir dir;
    // The first special level costs 300 coins: the purchase leaves nothing, so every coin at the end
    // comes from sales after it.
    GameRun r =
        Play(dir, "--autoplay --bot buy-special --frames 7000 --store LAST_LEVEL=2 --store COINS_NUMBER=300");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(r.state.is_object()) << r.output;
    EXPECT_NE(r.output.find("2 of them special"), std::string::npos) << r.output;
    EXPECT_EQ(r.state["progress"]["specials"][0], "finished");
    for (int id = 1; id < 6; ++id)
        EXPECT_EQ(r.state["progress"]["specials"][id], "locked") << id;
    const auto& accepted = r.state["offer"]["accepted"];
    EXPECT_EQ(r.state["store"]["COINS_NUMBER"].get<int>(), Sum(accepted));
    // Every won level but one ended in a sale: the replay of the bought level showed the sold screen.
    const auto events = Progression(r.state);
    int completed = 0;
    for (const std::string& e : events)
        completed += e.rfind("complete", 0) == 0;
    EXPECT_EQ(static_cast<int>(accepted.size()), completed + 1) << "normal wins plus the first special win";
    EXPECT_EQ(r.state["store"]["LAST_LEVEL"].get<int>(), 2 + completed)
        << "special levels keep the stored level";
}

TEST(LevelEndToEnd, StoredLevelsPastTheLastTemplateWrapIntoTheCycle) {
    struct Case {
        int stored;
        const char* level;
    };
    // The game ships Level1 to Level40: 35 has its own template, 41 and on cycle through 10..34.
    const Case cases[] = {{35, "Level35"}, {40, "Level40"}, {41, "Level17"}, {65, "Level16"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        testsupport::TempDir dir;
        GameRun r = Play(dir, "--frames 200 --store LAST_LEVEL=" + std::to_string(c.stored));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.state["level"]["template"], c.level);
    }
    testsupport::TempDir dir;
    GameRun won = Play(dir, "--autoplay --stage SPRAY --frames 1600 --store LAST_LEVEL=40");
    ASSERT_EQ(won.exitCode, 0) << won.output;
    EXPECT_EQ(won.state["store"]["LAST_LEVEL"], 41);
    EXPECT_EQ(won.state["level"]["template"], "Level17") << "the win of the last template opens the cycle";
}

// A tap on a HUD button before the level begins is the button's: it does not pick a shard behind it
// and start the level.
TEST(LevelEndToEnd, ATapOnAHudButtonDoesNotStartTheLevel) {
    struct Case {
        const char* at;
        bool selectionOpen;
    };
    const Case cases[] = {{"80 1200", true}, {"640 1200", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        testsupport::TempDir dir;
        {
            std::ofstream input(dir.Path() / "input.txt");
            input << "170 down " << c.at << "\n171 up " << c.at << "\n";
        }
        GameRun r =
            Play(dir, "--frames 200 --store LAST_LEVEL=2 --input " + (dir.Path() / "input.txt").string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_FALSE(r.state["level"]["started"].get<bool>());
        bool selection = false;
        for (const auto& b : r.state["ui"]["buttons"])
            selection = selection || b["name"] == "PriceButton";
        EXPECT_EQ(selection, c.selectionOpen);
    }
}

// While the pot is repaired the loose shards lie whole on the screen, clear of the HUD: the progress bar
// at the top, the buttons and the ad banner along the bottom. Templates with the widest and the tallest
// loose layouts, in the play view a moment after the first shard was picked.
TEST(LevelEndToEnd, TheLooseShardsLieOnTheScreenClearOfTheHud) {
    // A loose shard's widest side stays under a unit: about 70 pixels either side of its position.
    constexpr float kHalfShard = 70.0f;
    constexpr float kBannerTop = 110.0f;
    constexpr float kProgressBarBottom = 1000.0f;  // the bar under the level number
    const char* const runs[] = {"--store LAST_LEVEL=1",  "--store LAST_LEVEL=8",  "--store LAST_LEVEL=25",
                                "--store LAST_LEVEL=29", "--store LAST_LEVEL=38", "--special 5"};
    for (const char* args : runs) {
        SCOPED_TRACE(args);
        testsupport::TempDir dir;
        GameRun r = Play(dir, std::string("--autoplay --frames 236 ") + args);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        ASSERT_TRUE(r.state["level"]["started"].get<bool>()) << "the play view is on";
        int checked = 0;
        for (const auto& s : r.state["shards"]) {
            if (!s["shown"].get<bool>() || s["picked"].get<bool>() || s["dragged"].get<bool>())
                continue;
            ++checked;
            const float x = s["screen"][0].get<float>(), y = s["screen"][1].get<float>();
            SCOPED_TRACE("shard " + std::to_string(s["index"].get<int>()) + " at " + std::to_string(x) +
                         ", " + std::to_string(y));
            EXPECT_GE(x - kHalfShard, 0.0f);
            EXPECT_LE(x + kHalfShard, 720.0f);
            EXPECT_GE(y - kHalfShard, kBannerTop);
            EXPECT_LE(y + kHalfShard, kProgressBarBottom);
            for (const auto& b : r.state["ui"]["buttons"]) {
                const auto& rect = b["rect"];  // [x, y, w, h]
                const bool overlaps = x + kHalfShard > rect[0].get<float>() &&
                                      x - kHalfShard < rect[0].get<float>() + rect[2].get<float>() &&
                                      y + kHalfShard > rect[1].get<float>() &&
                                      y - kHalfShard < rect[1].get<float>() + rect[3].get<float>();
                EXPECT_FALSE(overlaps) << b["name"];
            }
        }
        EXPECT_GE(checked, 2) << "the loose shards of the first group are listed";
    }
}
