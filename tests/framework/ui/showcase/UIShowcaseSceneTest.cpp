#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/Texture.h"
#include "tests/support/TempDir.h"

// The UIShowcase scene run by the game binary headless, driven by tapping buttons by name, checked by
// its state dump and its pixels.
namespace {

struct ShowcaseRun {
    nlohmann::json state;
    std::shared_ptr<engine::Texture2D> shot;
};

// One run of the scene; the data directory is given so two runs can share it.
ShowcaseRun RunShowcase(const testsupport::TempDir& dir, const std::filesystem::path& data,
                        const std::string& name, const std::string& input, int frames, int shotFrame) {
    const auto script = dir.Path() / (name + ".txt");
    std::ofstream(script) << input;
    const auto png = dir.Path() / (name + ".png");
    const auto state = dir.Path() / (name + ".json");
    std::string command = std::string("ALSOFT_DRIVERS=null ") + POTWISE_BIN_DIR +
                          "/potwise --headless --scene UIShowcase --frames " + std::to_string(frames) +
                          " --data-dir " + data.string() + " --input " + script.string() + " --dump-state " +
                          state.string();
    if (shotFrame > 0)
        command += " --screenshot-at " + std::to_string(shotFrame) + ":" + png.string();
    command += " > /dev/null 2>&1";
    ShowcaseRun run;
    if (std::system(command.c_str()) != 0)
        return run;
    std::ifstream in(state);
    run.state = nlohmann::json::parse(in, nullptr, false);
    if (shotFrame > 0)
        run.shot = engine::Texture2D::LoadPNG(png);
    return run;
}

nlohmann::json Page(const nlohmann::json& state, const std::string& name) {
    for (const auto& p : state["ui"]["pages"]) {
        if (p["page"] == name)
            return p;
    }
    return nullptr;
}

float Luma(const engine::Color32& c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

}  // namespace

TEST(UIShowcaseScene, TheMessageBoxDimsTheMenuAnswersAndItsBackdropTakesTheTapsBehindIt) {
    testsupport::TempDir dir;
    ShowcaseRun menu = RunShowcase(dir, dir.Path() / "data", "menu", "", 40, 38);
    ASSERT_TRUE(menu.shot) << "the scene did not run";
    ShowcaseRun box = RunShowcase(dir, dir.Path() / "data", "box",
                                  "30 tap ThreeButtonsButton\n"
                                  "100 tap SecondaryButton\n"
                                  "140 tap MessageBoxButton\n"
                                  // A press on the rate menu's button, which lies behind the modal box: the
                                  // box's backdrop takes it and answers.
                                  "190 down 360 345\n191 up 360 345\n",
                                  220, 90);
    ASSERT_TRUE(box.shot);

    // What a person sees at frame 90: the cream panel in the middle, the menu dimmed around it, the
    // title's dark ink on the panel.
    const engine::Color32 centre = box.shot->GetPixel(360, 560);
    EXPECT_GT(centre.r, 235);
    EXPECT_GT(centre.g, 225);
    EXPECT_GT(centre.b, 205);
    for (int x : {30, 690}) {
        EXPECT_LT(Luma(box.shot->GetPixel(x, 200)), Luma(menu.shot->GetPixel(x, 200)) * 0.6f) << "dimmed";
    }
    int ink = 0;
    for (int y = 800; y < 870; ++y)
        for (int x = 110; x < 610; ++x)
            ink += Luma(box.shot->GetPixel(x, y)) < 110.0f ? 1 : 0;
    EXPECT_GT(ink, 1500) << "the title's letters";

    const auto& ui = box.state["ui"];
    ASSERT_TRUE(ui.contains("pages"));
    EXPECT_EQ(Page(box.state, "UIMessageBox")["enabled"], false) << "answered by its backdrop";
    EXPECT_EQ(Page(box.state, "UIRateMenu")["shown"], false)
        << "the button behind the box never heard the tap";
    EXPECT_TRUE(ui["stack"].empty());
    EXPECT_TRUE(ui["enabled"].empty());
}

TEST(UIShowcaseScene, TheBackKeyClosesTheRateMenu) {
    testsupport::TempDir dir;
    ShowcaseRun open = RunShowcase(dir, dir.Path() / "data", "open", "30 tap RateMenuButton\n", 80, 0);
    ShowcaseRun closed =
        RunShowcase(dir, dir.Path() / "data", "closed", "30 tap RateMenuButton\n80 key escape\n", 130, 0);
    ASSERT_TRUE(open.state.is_object() && closed.state.is_object()) << "a run failed";
    EXPECT_EQ(Page(open.state, "UIRateMenu")["enabled"], true);
    EXPECT_EQ(Page(open.state, "UIRateMenu")["takesTouches"], true);
    EXPECT_EQ(open.state["ui"]["stack"], nlohmann::json({"UIRateMenu"}));
    EXPECT_EQ(Page(closed.state, "UIRateMenu")["enabled"], false);
    EXPECT_LT(Page(closed.state, "UIRateMenu")["factor"].get<float>(), 0.1f);
}

TEST(UIShowcaseScene, TheRatePromptKeepsItsStepsAcrossTwoRunsOnTheSameDataDirectory) {
    testsupport::TempDir dir;
    const auto data = dir.Path() / "data";
    const std::string twoOpenings = "30 tap RatePopupButton\n40 tap RatePopupButton\n";
    ShowcaseRun first = RunShowcase(dir, data, "first", twoOpenings, 90, 88);
    ASSERT_TRUE(first.shot);
    EXPECT_EQ(first.state["store"]["KR_GAME_DO_YOU_LIKE"], 1);
    EXPECT_EQ(Page(first.state, "UIRatePopup")["enabled"], true) << "the like question on the second opening";
    EXPECT_EQ(Page(first.state, "UIRatePopup")["modal"], true);
    // The prompt shows although the game is paused: the icon's terracotta in the upper middle.
    int clay = 0;
    for (int y = 700; y < 880; ++y)
        for (int x = 270; x < 450; ++x) {
            const engine::Color32 c = first.shot->GetPixel(x, y);
            clay += (c.r > 150 && c.r > c.g + 40 && c.g > c.b) ? 1 : 0;
        }
    EXPECT_GT(clay, 3000);

    // Quit without answering; the next run does not ask again, and the rate request needs five more.
    ShowcaseRun second = RunShowcase(dir, data, "second", twoOpenings, 90, 0);
    ASSERT_TRUE(second.state.is_object());
    EXPECT_EQ(Page(second.state, "UIRatePopup")["enabled"], false);
    EXPECT_EQ(second.state["store"]["KR_GAME_DO_YOU_LIKE"], 1);
    EXPECT_FALSE(second.state["store"].contains("KR_GAME_RATED"));
    ShowcaseRun third = RunShowcase(dir, data, "third",
                                    "30 tap RatePopupButton\n35 tap RatePopupButton\n40 tap RatePopupButton\n"
                                    "45 tap RatePopupButton\n50 tap RatePopupButton\n",
                                    90, 0);
    ASSERT_TRUE(third.state.is_object());
    EXPECT_EQ(Page(third.state, "UIRatePopup")["enabled"], true);
    EXPECT_EQ(third.state["store"]["KR_GAME_RATED"], 1);
}
