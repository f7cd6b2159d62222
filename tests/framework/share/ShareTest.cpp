/*
 * Tests taking screenshots and handing them to the share sheet, with real frames drawn off screen.
 * KRScreenShotHelper turns the frame, or the area marked by corner objects, into a PNG.
 * KRNativeShare captures a picture or waits for its file, then passes a request to ShareSheet,
 * which records it and copies the picture into its own folder. Much of this runs as coroutines, so
 * a test starts the work, steps some frames and then reads the recorded requests.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/ImageFile.h"
#include "engine/render/QuadDrawer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/RectTransform.h"
#include "framework/share/KRNativeShare.h"
#include "framework/share/KRScreenShotHelper.h"
#include "platform/share/ShareSheet.h"
#include "tests/support/TempDir.h"

using namespace engine;
using KR::KRNativeShare;
using KR::KRScreenShotHelper;
namespace fs = std::filesystem;

namespace {

// Both sizes are even, so the green quarter ends exactly on a pixel edge, at 45 and 80.
constexpr int kW = 90;
constexpr int kH = 160;

// Real GL on Mesa, a fresh data directory, and a frame whose lower-left quarter is green on red.
class ShareTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        ASSERT_TRUE(GraphicsDevice::InitHeadless(kW, kH));
        Engine::Reset(1);
        RenderPipeline::Install();
        m_pass = RenderPipeline::AddPass(RenderPipeline::kCanvasPass, [] {
            // Red has to be drawn first; it covers the whole frame and would hide the green.
            QuadDrawer::DrawRect(Rect(0, 0, kW, kH), nullptr, Vec4(1, 0, 0, 1));
            QuadDrawer::DrawRect(Rect(0, 0, kW / 2, kH / 2), nullptr, Vec4(0, 1, 0, 1));
        });
        m_dir = m_tmp.Path();
        Application::SetPersistentDataPath(m_dir);
        platform::ShareSheet::ClearRequests();
        // Keeps a test run from opening a viewer; the first share test checks that viewerStarted
        // stays false.
        platform::ShareSheet::SetViewerAllowed(false);
    }
    void TearDown() override {
        RenderPipeline::RemovePass(m_pass);
        // The callback may refer to local variables of a test that has ended, so it is dropped
        // before anything can call it again.
        KRScreenShotHelper::SetFadeFlash(nullptr);
        Engine::Reset(1);
        // Comes last, so the graphics device still exists while the pass and the engine's objects
        // are taken down.
        GraphicsDevice::Shutdown();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Engine::Step(1.0 / 60.0);
    }
    // Can be used for every call, since Initialize keeps a sharer that already exists.
    static KRNativeShare* Sharer() {
        KRNativeShare::Initialize();
        return KRNativeShare::I.Get();
    }
    // A corner is given by its position alone; no size is set.
    static ui::RectTransform* Corner(float x, float y) {
        GameObject* o = GameObject::Create("Corner");
        o->GetTransform()->SetPosition({x, y, 0});
        return o->AddComponent<ui::RectTransform>();
    }

    // Owns the directory that m_dir only names, so it has to live as long as the test.
    testsupport::TempDir m_tmp;
    fs::path m_dir;
    int m_pass = 0;
};

}  // namespace

TEST_F(ShareTest, ShareCapturesTheNextFrameAndHandsItToTheSheet) {
    Sharer()->ShareScreenshotWithText("My pot", "Potwise", "https://example.org/potwise");
    // The call only starts the capture. The picture needs a drawn frame, so nothing can reach the
    // sheet yet.
    EXPECT_TRUE(platform::ShareSheet::Requests().empty());
    Frames(5);

    ASSERT_EQ(platform::ShareSheet::Requests().size(), 1u);
    const platform::ShareRequest& r = platform::ShareSheet::Requests()[0];
    EXPECT_EQ(r.text, "My pot");
    EXPECT_EQ(r.subject, "Potwise");
    EXPECT_EQ(r.url, "https://example.org/potwise");
    EXPECT_EQ(r.filePath, (m_dir / "screenshot.png").string());
    EXPECT_EQ(r.mimeType, "image/png");
    EXPECT_TRUE(r.showChooser);
    EXPECT_EQ(r.chooserTitle, "Select sharing app");
    EXPECT_FALSE(r.viewerStarted);
    // The sheet's copy is the frame.
    EXPECT_EQ(fs::path(r.sharedCopy), m_dir / "shared" / "screenshot.png");
    auto image = ImageFile::Load(r.sharedCopy);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, kW);
    EXPECT_EQ(image->height, kH);
    EXPECT_TRUE(fs::exists(m_dir / "shared" / "share_log.jsonl"));

    // A second share replaces screenshot.png; the sheet keeps both copies.
    Sharer()->ShareScreenshotWithText("Again", "", "");
    Frames(5);
    ASSERT_EQ(platform::ShareSheet::Requests().size(), 2u);
    EXPECT_EQ(fs::path(platform::ShareSheet::Requests()[1].sharedCopy),
              m_dir / "shared" / "screenshot-2.png");
}

TEST_F(ShareTest, SharingWaitsForAFileThatComesLater) {
    const std::string path = (m_dir / "later.png").string();
    Sharer()->ShareScreenshotWithText(path, "text", "subject", "url");
    Frames(10);
    EXPECT_TRUE(platform::ShareSheet::Requests().empty());
    // The file only has to exist; its contents are not checked before sharing, so three letters
    // will do.
    std::ofstream(path) << "png";
    Frames(4);
    ASSERT_EQ(platform::ShareSheet::Requests().size(), 1u);
    EXPECT_EQ(platform::ShareSheet::Requests()[0].filePath, path);
}

TEST_F(ShareTest, DelayedShareHasNoAddressSubjectOrTitle) {
    const std::string path = (m_dir / "a.png").string();
    std::ofstream(path) << "png";
    // The file is already there, so the coroutine reaches the sheet during StartCoroutine and no
    // frame has to be stepped.
    Sharer()->StartCoroutine(Sharer()->DelayedShare(path, "body"));
    ASSERT_EQ(platform::ShareSheet::Requests().size(), 1u);
    const auto& r = platform::ShareSheet::Requests()[0];
    EXPECT_EQ(r.text, "body");
    EXPECT_EQ(r.url, "");
    EXPECT_EQ(r.subject, "");
    EXPECT_EQ(r.chooserTitle, "");
    EXPECT_EQ(r.mimeType, "image/png");
}

TEST_F(ShareTest, StaticCaptureTakesTheCornersAreaOrTheWholeScreen) {
    // The captures below read what has already been drawn, so one frame must come first.
    Frames(1);
    ui::RectTransform* tl = Corner(10, 70);
    // Lies between two pixels: 40.6 - 10 = 30.6, and the picture must still be 30 wide, not 31.
    // The height is 70 - 20 = 50.
    ui::RectTransform* tr = Corner(40.6f, 70);
    ui::RectTransform* bl = Corner(10, 20);
    ui::RectTransform* br = Corner(40, 20);

    struct Case {
        const char* name;
        ui::RectTransform* bottomRight;
        int width, height;
    };
    for (const Case& c : {Case{"four corners", br, 30, 50}, Case{"a corner missing", nullptr, kW, kH}}) {
        // Both cases write to the same path, so each picture is loaded and checked before the next
        // one replaces it.
        const std::string path = KRScreenShotHelper::TakeScreenshotStatic(tl, tr, bl, c.bottomRight);
        EXPECT_EQ(path, (m_dir / "screenshot.png").string()) << c.name;
        auto image = ImageFile::Load(path);
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->width, c.width) << c.name;
        EXPECT_EQ(image->height, c.height) << c.name;
    }
    // The corner area (10..40, 20..70) lies in the green quarter.
    auto area = ImageFile::Decode([&] {
        // The member version works with three corners and returns the encoded picture itself
        // instead of a path.
        KRScreenShotHelper* helper = GameObject::Create("Helper")->AddComponent<KRScreenShotHelper>();
        helper->m_topLeft = tl;
        helper->m_topRight = tr;
        helper->m_bottomLeft = bl;
        return helper->TakeScreenshot();
    }());
    ASSERT_TRUE(area);
    // One pixel is enough to catch a picture taken from the wrong end. Measured from the top, the
    // area would cover heights 160 - 70 = 90 to 160 - 20 = 140, which is all red.
    EXPECT_EQ(area->rgba[1], 255);
    EXPECT_EQ(area->rgba[0], 0);
}

TEST_F(ShareTest, TakeScreenshot2WritesItsFileFlashesAndFinishes) {
    Frames(1);
    KRScreenShotHelper* helper = GameObject::Create("Helper")->AddComponent<KRScreenShotHelper>();
    helper->m_topLeft = Corner(0, 40);
    helper->m_topRight = Corner(20, 40);
    helper->m_bottomLeft = Corner(0, 0);
    std::vector<std::tuple<float, int, float>> flashes;
    KRScreenShotHelper::SetFadeFlash([&](float o, int d, float s) { flashes.emplace_back(o, d, s); });
    // The flag is true from the start, before any capture, and turns false when the coroutine has
    // finished.
    EXPECT_TRUE(helper->m_isProcessing);

    helper->StartCoroutine(helper->TakeScreenshot2());
    Frames(1);
    EXPECT_FALSE(helper->m_isProcessing);
    // The coroutine writes sceenshot.png, a different name from the screenshot.png of
    // TakeScreenshotAndSave, so neither capture replaces the other's file.
    EXPECT_EQ(helper->m_screenShotPath, (m_dir / "sceenshot.png").string());
    auto image = ImageFile::Load(helper->m_screenShotPath);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 20);
    EXPECT_EQ(image->height, 40);
    // The floats are compared exactly, which works because the values are handed to the callback
    // unchanged.
    EXPECT_EQ(flashes, (std::vector<std::tuple<float, int, float>>{{1.0f, -1, 0.15f}}));

    // TakeScreenshotAndSave replaces the shared file with the corners' area.
    EXPECT_EQ(helper->TakeScreenshotAndSave(), (m_dir / "screenshot.png").string());
    EXPECT_EQ(ImageFile::Load(m_dir / "screenshot.png")->width, 20);
}

TEST_F(ShareTest, EmptyAreasAndMissingCornersAreRefused) {
    Frames(1);
    LogCapture log;
    KRScreenShotHelper* helper = GameObject::Create("Helper")->AddComponent<KRScreenShotHelper>();
    // No corners are set. The member version then returns nothing, while the static one takes the
    // whole screen.
    EXPECT_TRUE(helper->TakeScreenshot().empty());
    ui::RectTransform* p = Corner(5, 5);
    // One object serves as all three corners, so width and height are both 5 - 5 = 0.
    helper->m_topLeft = p;
    helper->m_topRight = p;
    helper->m_bottomLeft = p;
    EXPECT_TRUE(helper->TakeScreenshot().empty());
    // The data directory is new for each test, so no older screenshot.png can be mistaken for a
    // file written here.
    EXPECT_FALSE(fs::exists(helper->TakeScreenshotAndSave()));
    EXPECT_TRUE(log.Contains("Screenshot refused"));
}

TEST_F(ShareTest, ScreenshotIsNamedByDateAndTimeAndShared) {
    Sharer()->Screenshot();
    Frames(3);
    ASSERT_EQ(platform::ShareSheet::Requests().size(), 1u);
    const fs::path file = platform::ShareSheet::Requests()[0].filePath;
    EXPECT_EQ(file.parent_path(), m_dir);
    // The pattern fixes only the places of the digits, so it holds whenever the test runs;
    // 01-02-2026_10:11:12_screenshot.png would match.
    EXPECT_TRUE(std::regex_match(file.filename().string(),
                                 std::regex(R"(\d\d-\d\d-\d{4}_\d\d:\d\d:\d\d_screenshot\.png)")))
        << file;
    auto image = ImageFile::Load(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, kW);
    EXPECT_EQ(platform::ShareSheet::Requests()[0].text, "");
}

TEST_F(ShareTest, ClearingRemovesEveryPngOfTheDataDirectoryOnly) {
    // Covers the file names of the different capture methods.
    for (const char* name : {"screenshot.png", "01-02-2026_10:11:12_screenshot.png", "sceenshot.png"})
        std::ofstream(m_dir / name) << "x";
    std::ofstream(m_dir / "notes.txt") << "x";
    // The sheet's folder lies inside the data directory. Clearing must not go down into it,
    // because the shared copies are kept there.
    fs::create_directories(m_dir / "shared");
    std::ofstream(m_dir / "shared" / "kept.png") << "x";
    Sharer()->ClearSavedScreenShots();
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(m_dir))
        left.push_back(e.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before the comparison.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"notes.txt", "shared"}));
    EXPECT_TRUE(fs::exists(m_dir / "shared" / "kept.png"));
}

TEST_F(ShareTest, OneSharerPerRunThatSurvivesSceneChanges) {
    KRNativeShare::Initialize();
    KRNativeShare* first = KRNativeShare::I.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject()->Name(), "KRNativeShare");
    KRNativeShare::Initialize();
    EXPECT_EQ(KRNativeShare::I.Get(), first);
    // A Ref turns false when its object is destroyed, so it can still be tested after the frame,
    // when a plain pointer would dangle.
    Ref<GameObject> extra = GameObject::Create("Extra");
    extra->AddComponent<KRNativeShare>();
    Frames(1);
    EXPECT_FALSE(extra) << "a second sharer removes its object";
    EXPECT_EQ(KRNativeShare::I.Get(), first);
    EXPECT_TRUE(first->GetGameObject()->IsKeptAcrossScenes());
    // Destroyed, it lets a new one take its place.
    GameObject::Destroy(first->GetGameObject());
    Frames(1);
    EXPECT_EQ(KRNativeShare::I.Get(), nullptr);
}

TEST_F(ShareTest, SheetCopiesOnlyIntoItsFolderAndRecordsMissingPictures) {
    fs::create_directories(m_dir / "deep" / "er");
    std::ofstream(m_dir / "deep" / "er" / "pic.png") << "x";
    platform::ShareRequest r;
    // The path goes up and down again through "..". The copy takes only the file name, so it still
    // lands at shared/pic.png.
    r.filePath = (m_dir / "deep" / "er" / ".." / "er" / "pic.png").string();
    platform::ShareSheet::Share(r);
    r.filePath = (m_dir / "missing.png").string();
    LogCapture log;
    platform::ShareSheet::Share(r);
    // A share without its picture is still recorded. Its empty sharedCopy and the log line are how
    // it can be told apart.
    ASSERT_EQ(platform::ShareSheet::Requests().size(), 2u);
    EXPECT_EQ(fs::path(platform::ShareSheet::Requests()[0].sharedCopy), m_dir / "shared" / "pic.png");
    EXPECT_EQ(platform::ShareSheet::Requests()[1].sharedCopy, "");
    EXPECT_TRUE(log.Contains("no picture"));
}
