// The generator's promises about its output folder: every file the game loads is there with its size
// and format, the same build writes the same bytes, and a bad output folder is refused clearly.

#include <fstream>
#include <map>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GeneratedAssets.h"

namespace genassets_test {
namespace {

namespace fs = std::filesystem;

// The path is relative to the output folder. Channels counts what the file stores, which LoadPng
// reports even though it expands the pixels to four.
struct PictureFile {
    const char* path;
    int width, height, channels;
};

// Used by two tests: one checks size and format, the other the exact set of files. A picture added
// to the generator needs a row here, or it counts as unpromised.
const PictureFile kPictures[] = {
    {"Textures/bg_0.png", 720, 1280, 3},
    {"Textures/bg_1.png", 720, 1280, 3},
    {"Textures/bg_2.png", 720, 1280, 3},
    {"Textures/bg_3.png", 720, 1280, 3},
    {"Textures/bg_4.png", 720, 1280, 3},
    {"Textures/black_bg.png", 16, 16, 3},
    {"Textures/particle_dust.png", 128, 128, 4},
    {"Textures/particle_sparkle.png", 128, 128, 4},
    {"Textures/particle_flame.png", 128, 128, 4},
    {"Textures/particle_spray_mist.png", 128, 128, 4},
    {"Textures/particle_glow.png", 128, 128, 4},
    {"Textures/particle_confetti.png", 64, 64, 4},
    {"Textures/light_rays.png", 256, 256, 4},
    {"Sprites/rich_sheet.png", 512, 128, 4},
    {"UI/panel.png", 128, 128, 4},
    {"UI/button_orange.png", 256, 112, 4},
    {"UI/button_green.png", 256, 112, 4},
    {"UI/button_grey.png", 256, 112, 4},
    {"UI/button_round.png", 128, 128, 4},
    {"UI/progress_back.png", 256, 48, 4},
    {"UI/progress_fill.png", 256, 48, 4},
    {"UI/badge_bad_deal.png", 320, 96, 4},
    {"UI/badge_good_deal.png", 320, 96, 4},
    {"UI/badge_best_deal.png", 320, 96, 4},
    {"UI/sold_stamp.png", 512, 224, 4},
    {"UI/coin.png", 128, 128, 4},
    {"UI/icon_lock.png", 128, 128, 4},
    {"UI/icon_sold.png", 128, 128, 4},
    {"UI/icon_vibrate.png", 128, 128, 4},
    {"UI/icon_vibrate_off.png", 128, 128, 4},
    {"UI/icon_replay.png", 128, 128, 4},
    {"UI/icon_next.png", 128, 128, 4},
    {"UI/icon_close.png", 128, 128, 4},
    {"UI/icon_levels.png", 128, 128, 4},
    {"UI/icon_tap.png", 128, 128, 4},
    {"UI/studio_logo.png", 512, 256, 4},
    {"Paint/splash.png", 96, 96, 4},
    {"Paint/surface_white.png", 512, 512, 3},
    {"Icon/icon.png", 512, 512, 4},
    {"Icon/icon_64.png", 64, 64, 4},
};

// Bare names; the tests add the Sounds folder and the .wav ending.
const char* const kSounds[] = {"click",      "pick",       "snap",       "wrong_drop",  "pot_break",
                               "coin_tick",  "sold_stamp", "win_jingle", "logo_jingle", "kiln_fire_loop",
                               "spray_loop", "coin_count", "buy",        "locked",      "reveal"};

// Tables only have to parse here; their paths also belong to the exact set of files.
const char* const kTables[] = {"Sprites/rich_sheet.json", "Paint/splash_alphas.json"};

// Every file under a folder, by relative path.
std::map<std::string, fs::path> Files(const fs::path& root) {
    // Keys use forward slashes on any platform, such as "UI/coin.png", so they compare directly
    // with the paths in the tables above. Folders are skipped, so an empty one goes unnoticed.
    std::map<std::string, fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.is_regular_file())
            files[fs::relative(e.path(), root).generic_string()] = e.path();
    }
    return files;
}

TEST(GeneratedFiles, EveryPromisedPictureHasItsSizeAndFormat) {
    const fs::path& dir = GeneratedDir();
    for (const auto& p : kPictures) {
        SCOPED_TRACE(p.path);
        Picture pic = LoadPng(dir / p.path);
        // LoadPng reports failure as width 0. The assert ends the whole test there, while a wrong
        // size or channel count lets the remaining pictures be checked.
        ASSERT_GT(pic.width, 0) << "missing or not a PNG";
        EXPECT_EQ(pic.width, p.width);
        EXPECT_EQ(pic.height, p.height);
        EXPECT_EQ(pic.channels, p.channels);
    }
}

TEST(GeneratedFiles, EveryPromisedSoundIsMono16BitPcm) {
    for (const char* name : kSounds) {
        SCOPED_TRACE(name);
        Sound s = LoadWav(GeneratedDir() / "Sounds" / (std::string(name) + ".wav"));
        // LoadWav leaves format at 0 for a file it cannot read, so this line catches a missing
        // sound as well as a compressed one.
        EXPECT_EQ(s.format, 1) << "missing or not PCM";
        EXPECT_EQ(s.channels, 1);
        EXPECT_EQ(s.bits, 16);
        EXPECT_EQ(s.sampleRate, 44100);
        // At 44100 samples a second, 1000 samples are about 23 ms, enough to rule out an empty or
        // stub file.
        EXPECT_GT(s.samples.size(), 1000u);
    }
}

// Comparing whole sets works both ways: a promised file that is missing and an extra file that
// nobody listed both fail.
TEST(GeneratedFiles, TablesAreJsonAndNothingUnpromisedIsWritten) {
    std::set<std::string> promised;
    for (const auto& p : kPictures)
        promised.insert(p.path);
    for (const char* name : kSounds)
        promised.insert(std::string("Sounds/") + name + ".wav");
    for (const char* t : kTables) {
        promised.insert(t);
        std::ifstream f(GeneratedDir() / t);
        // accept returns false instead of throwing, and a missing file fails too, because an empty
        // stream is not valid JSON.
        EXPECT_TRUE(nlohmann::json::accept(f)) << t;
    }
    std::set<std::string> written;
    for (const auto& [rel, path] : Files(GeneratedDir()))
        written.insert(rel);
    EXPECT_EQ(written, promised);
}

TEST(GeneratedFiles, TheSameBuildWritesTheSameBytesWhateverTheThreadCount) {
    fs::path again = FreshDir("again");
    // One job here, against the shared folder's own run: bytes that depended on how work was split
    // between threads would show up as a difference.
    RunResult r = RunGenerator("--quiet --jobs 1 --out '" + again.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    auto first = Files(GeneratedDir());
    auto second = Files(again);
    // Equal counts, together with finding each first name in the second map, prove that the names
    // are the same. The lookup below must come before second[rel], which would insert an empty
    // path for an absent name.
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [rel, path] : first) {
        ASSERT_TRUE(second.count(rel)) << rel;
        // Wrapped in EXPECT_TRUE so that a mismatch prints the file name and not two whole byte
        // arrays.
        EXPECT_TRUE(ReadBytes(path) == ReadBytes(second[rel])) << rel << " differs between runs";
    }
}

TEST(GeneratedFiles, RefusesAnOutputFolderItCannotMake) {
    fs::path dir = FreshDir("blocked");
    fs::create_directories(dir);
    // A regular file stands where a parent folder would be needed, so creating "file/assets"
    // cannot succeed.
    std::ofstream(dir / "file") << "x";
    RunResult r = RunGenerator("--out '" + (dir / "file" / "assets").string() + "'");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.errors.find("cannot create the output folder"), std::string::npos) << r.errors;

    // A folder the assets cannot go into: the run says which file failed and does not report success.
    fs::path clash = FreshDir("clash");
    fs::create_directories(clash);
    // Here the output folder itself exists and only its Sounds entry is blocked, so the failure
    // comes when a sound is written, not when the output folder is made.
    std::ofstream(clash / "Sounds") << "not a folder";
    RunResult partly = RunGenerator("--quiet --out '" + clash.string() + "'");
    EXPECT_NE(partly.exitCode, 0);
    EXPECT_NE(partly.errors.find("cannot write"), std::string::npos) << partly.errors;
    EXPECT_NE(partly.errors.find("click.wav"), std::string::npos) << partly.errors;

    // Without arguments the tool must refuse and name the option it needs.
    RunResult noOut = RunGenerator("");
    EXPECT_NE(noOut.exitCode, 0);
    EXPECT_NE(noOut.errors.find("--out"), std::string::npos) << noOut.errors;
}

}  // namespace
}  // namespace genassets_test
