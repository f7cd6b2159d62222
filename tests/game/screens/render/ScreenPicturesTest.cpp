// The game's screens from their prefab files, drawn on real GL at the game's 720 x 1280, and looked at
// the way a player sees them: the bar's fill, the badges, the stamp, the coins, the level tiles.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneFile.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIDump.h"
#include "engine/ui/UIFactory.h"
#include "framework/motion/CombineEffect.h"
#include "game/GameKinds.h"
#include "game/level/UserData.h"
#include "game/screens/UICoinsText.h"
#include "game/screens/UIHud.h"
#include "game/screens/UIOffer.h"
#include "game/screens/UIProgress.h"
#include "game/screens/UISelectSpecialLevel.h"
#include "tests/support/TempDir.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;
namespace ui = engine::ui;

struct Px {
    int r, g, b, a;
};

class ScreenPicturesTest : public ::testing::Test {
  protected:
    static constexpr int kW = 720;
    static constexpr int kH = 1280;

    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        ASSERT_TRUE(engine::GraphicsDevice::InitHeadless(kW, kH)) << "no offscreen GL context";
        engine::Engine::Reset(5);
        engine::RenderPipeline::Install();
        engine::KeyValueStore::Open(m_dir.Path());
        UserData::ResetCache();
        Potwise::RegisterGameKinds();
        engine::SceneFile::RegisterWithResources();
        // The play scene's look behind the screens: its camera and a level backdrop.
        auto* camera = GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        camera->m_isMain = true;
        camera->m_backgroundColor = Vec4(0.96f, 0.84f, 0.70f, 1.0f);
        ui::Canvas* back = ui::UIFactory::CreateCanvas("Backdrop", -10, false);
        ui::Image* bg =
            ui::UIFactory::CreateImage(back->GetGameObject(), "Bg", {0.5f, 0.5f}, {0, 0}, {720, 1280});
        bg->SetTexture(engine::Resources::Load<engine::Texture>("Textures/bg_0"));
        bg->SetRaycastTarget(false);
    }
    void TearDown() override {
        engine::Engine::Reset(5);
        engine::KeyValueStore::Close();
        UserData::ResetCache();
        engine::GraphicsDevice::Shutdown();
    }

    template <class T>
    T* Place(const std::string& prefab) {
        auto p = engine::Resources::Load<engine::Prefab>(prefab);
        EXPECT_TRUE(p) << prefab << ": " << engine::SceneFile::RefusalOf(prefab);
        if (!p)
            return nullptr;
        GameObject* o = GameObject::Instantiate(p->Root());
        return o->GetComponent<T>();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Step(1.0 / 60.0);
    }
    // Steps one frame and keeps its pixels and a PNG for a look by eye.
    void Shot(const std::string& name) {
        Frames(1);
        m_pixels = engine::GraphicsDevice::ReadPixels();
        std::filesystem::path dir = std::filesystem::path(POTWISE_BIN_DIR) / "render-test-images";
        std::filesystem::create_directories(dir);
        engine::ImageFile::WritePNG(dir / ("screens_" + name + ".png"), m_pixels.data(), kW, kH, 4);
    }
    Px At(int x, int y) const {
        const uint8_t* p = &m_pixels[(size_t(kH - 1 - y) * kW + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(Px)>& test) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(kH, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(kW, x1); ++x)
                n += test(At(x, y)) ? 1 : 0;
        return n;
    }
    // A screen-space point of a UI object's centre.
    static Vec2 ScreenOf(GameObject* o) {
        engine::Vec3 c[4];
        o->GetComponent<ui::RectTransform>()->GetWorldCorners(c);
        const ui::Canvas* canvas = ui::Canvas::FindFor(o->GetTransform());
        return ui::RectTransformUtility::WorldToScreenPoint(
            canvas ? canvas->RootCanvas()->ViewCamera() : nullptr, (c[0] + c[2]) * 0.5f);
    }
    static bool Red(Px p) { return p.r > 150 && p.g < 90 && p.b < 90; }
    static bool Green(Px p) { return p.g > 120 && p.g > p.r + 30 && p.g > p.b + 30; }
    static bool Gold(Px p) { return p.r > 190 && p.g > 130 && p.b < 110 && p.r > p.b + 100; }
    static bool Ink(Px p) { return p.r < 120 && p.g < 90 && p.b < 70; }

    testsupport::TempDir m_dir;
    std::vector<uint8_t> m_pixels;
};

TEST_F(ScreenPicturesTest, HudShowsTheCaptionAndTheBarFillsItsShare) {
    UserData::SetLastLevel(12);
    Potwise::UIHud* hud = Place<Potwise::UIHud>("Screens/Hud");
    ASSERT_TRUE(hud);
    hud->ShowHudUI();
    hud->SetUp(-1);
    Frames(2);
    hud->m_progress->SetPercentage(0.57f, true);
    Frames(40);  // the bar slides in
    Shot("hud");
    // The caption: dark ink at the top middle.
    EXPECT_GT(Count(260, 1060, 460, 1240, Ink), 800);
    // The bar: gold fill over 57 % of its track, from the left.
    const Vec2 bar = ScreenOf(hud->m_progress->m_meter->GetGameObject());
    const int y = static_cast<int>(bar.y);
    int gold = 0, firstGold = -1, lastGold = -1;
    for (int x = 0; x < kW; ++x) {
        if (Gold(At(x, y))) {
            ++gold;
            lastGold = x;
            if (firstGold < 0)
                firstGold = x;
        }
    }
    EXPECT_NEAR((lastGold - firstGold) / 508.0, 0.57, 0.05) << "fill " << firstGold << ".." << lastGold;
    EXPECT_NEAR(gold, lastGold - firstGold + 1, 6) << "one unbroken run of fill";

    hud->OnGameStart();
    Frames(90);
    // The skip button slid in at the lower right, with the video icon's red on its orange.
    const Vec2 skip = ScreenOf(hud->m_skipLevelButtonMovHelper->GetGameObject());
    Shot("hud_playing");
    EXPECT_NEAR(skip.x, 600.0f, 2.0f) << "at rest at the right edge";
    EXPECT_GT(Count(int(skip.x) - 90, int(skip.y) - 40, int(skip.x) + 90, int(skip.y) + 40, Red), 80);
    hud->ShowContinueUI();
    Frames(40);
    Shot("hud_continue");
    EXPECT_GT(Count(200, 180, 520, 320, Green), 15000) << "the big continue button";
    EXPECT_EQ(Count(0, y - 10, kW, y + 10, Gold), 0) << "the bar slid away";
    hud->OnContinueButtonClicked();
    hud->ShowLoseUI();
    Frames(30);
    Shot("hud_lose");
    // The lose panel's replay button is orange in the lower middle.
    EXPECT_GT(Count(240, 440, 480, 560, [](Px p) { return p.r > 200 && p.g > 90 && p.g < 170 && p.b < 90; }),
              5000);
    hud->ShowHudUI();
    hud->OnGameStart();  // the home panel goes at the first drag, long before a win
    hud->ShowWinUI();
    Frames(30);
    Shot("hud_win");
    auto orange = [](Px p) { return p.r > 190 && p.g > 80 && p.g < 150 && p.b < 80; };
    EXPECT_GT(Count(160, 900, 560, 1020, orange), 3000) << "the orange caption";
    EXPECT_GT(Count(200, 180, 520, 320, Green), 15000) << "the big next button";
}

TEST_F(ScreenPicturesTest, SellingScreenShowsTheBadgeThenTheStampAndTheCoins) {
    UserData::SetCoins(250);
    Potwise::UIOffer* offer = Place<Potwise::UIOffer>("Screens/Offer");
    ASSERT_TRUE(offer);
    offer->ShowCost(41);
    Frames(60);
    Shot("offer_bad");
    const Vec2 badge = ScreenOf(offer->m_badDealObj.Get());
    EXPECT_GT(Count(int(badge.x) - 100, int(badge.y) - 25, int(badge.x) + 100, int(badge.y) + 25, Red), 1500)
        << "the red bad-deal badge";
    const Vec2 accept = ScreenOf(offer->m_accpetOfferButton->GetGameObject());
    EXPECT_GT(Count(int(accept.x) - 100, int(accept.y) - 40, int(accept.x) + 100, int(accept.y) + 40, Green),
              6000);

    offer->OnButtonClicked("NextOfferButton");
    Frames(30);
    Shot("offer_good");
    EXPECT_EQ(Count(int(badge.x) - 100, int(badge.y) - 25, int(badge.x) + 100, int(badge.y) + 25, Red), 0);
    EXPECT_GT(Count(int(badge.x) - 100, int(badge.y) - 25, int(badge.x) + 100, int(badge.y) + 25, Green),
              1500);

    offer->OnButtonClicked("AcceptOfferButton");
    Frames(30);
    Shot("offer_coins");
    // Coins in flight between the stamp's place and the counter.
    EXPECT_GT(Count(0, 300, kW, 1200, Gold), 3000);
    Frames(120);
    Shot("offer_sold");
    EXPECT_TRUE(offer->IsSold());
    // The red stamp over the middle of the screen.
    EXPECT_GT(Count(160, 560, 560, 800, Red), 8000);
    EXPECT_EQ(UserData::GetCoins(), 250 + offer->m_offerPrice);
}

TEST_F(ScreenPicturesTest, SelectionScreenShowsLocksSilhouettesAndSoldMarks) {
    UserData::SetCoins(640);
    UserData::SetSpecialLevelUnlocked(1);
    UserData::SetSpecialLevelFinished(2);
    UISelectSpecialLevel* select = Place<UISelectSpecialLevel>("Screens/SelectSpecialLevel");
    ASSERT_TRUE(select);
    select->GetGameObject()->SetActive(true);
    Frames(2);
    Shot("select");
    ASSERT_EQ(select->m_levelButtons.size(), 6u);
    auto tile = [&](int i) { return ScreenOf(select->m_levelButtons[i]->m_button->GetGameObject()); };
    auto count = [&](int i, const std::function<bool(Px)>& test) {
        const Vec2 c = tile(i);
        return Count(int(c.x) - 80, int(c.y) - 80, int(c.x) + 80, int(c.y) + 80, test);
    };
    auto dark = [](Px p) { return p.r < 60 && p.g < 60 && p.b < 60; };
    // The glaze's strong colours, which neither the tile, the lock nor the silhouette has.
    auto glaze = [](Px p) { return p.b > 90 && p.b > p.r + 30; };
    // The tile's lower corners, which a pot (narrow at its foot) leaves bare.
    auto corners = [&](int i, const std::function<bool(Px)>& test) {
        const Vec2 c = tile(i);
        return Count(int(c.x) - 80, int(c.y) - 80, int(c.x) - 55, int(c.y) - 55, test) +
               Count(int(c.x) + 55, int(c.y) - 80, int(c.x) + 80, int(c.y) - 55, test);
    };
    // Locked: the padlock, no picture; unlocked: a dark pot-shaped silhouette; finished: the pot in
    // its glaze.
    EXPECT_EQ(count(0, glaze), 0);
    EXPECT_GT(count(1, dark), 8000);
    EXPECT_EQ(corners(1, dark), 0) << "a silhouette of the pot, not a dark square";
    EXPECT_GT(count(2, glaze), 400);
    EXPECT_EQ(count(1, glaze), 0);
    EXPECT_LT(count(2, dark), count(1, dark) / 4);
    EXPECT_GT(count(2, Red), 200) << "the red sold badge";
}

// What the state dump's ui section reports: every button on screen with its pixel rectangle.
struct ScreenRect {
    std::string name;
    float x, y, w, h;
    bool Overlaps(const ScreenRect& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
};

std::vector<ScreenRect> ButtonsOnScreen() {
    std::vector<ScreenRect> out;
    const nlohmann::ordered_json dump = ui::UIDump::Build();
    for (const auto& b : dump["buttons"]) {
        const auto& r = b["rect"];
        out.push_back({b["name"].get<std::string>(), r[0].get<float>(), r[1].get<float>(), r[2].get<float>(),
                       r[3].get<float>()});
    }
    return out;
}

ScreenRect RectOf(GameObject* o) {
    engine::Vec3 c[4];
    o->GetComponent<ui::RectTransform>()->GetWorldCorners(c);
    const ui::Canvas* canvas = ui::Canvas::FindFor(o->GetTransform());
    const engine::Camera* camera = canvas ? canvas->RootCanvas()->ViewCamera() : nullptr;
    const Vec2 lo = ui::RectTransformUtility::WorldToScreenPoint(camera, c[0]);
    const Vec2 hi = ui::RectTransformUtility::WorldToScreenPoint(camera, c[2]);
    return {o->Name(), lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The test banner of the ad network covers the lowest 110 pixels of the screen.
constexpr float kBannerTop = 110.0f;

// Each rectangle lies on the screen above the banner, and no two of them overlap.
void ExpectLaidOut(const std::vector<ScreenRect>& rects) {
    for (size_t i = 0; i < rects.size(); ++i) {
        const ScreenRect& r = rects[i];
        EXPECT_GE(r.x, 0.0f) << r.name;
        EXPECT_LE(r.x + r.w, 720.0f) << r.name;
        EXPECT_LE(r.y + r.h, 1280.0f) << r.name;
        EXPECT_GE(r.y, kBannerTop) << r.name << " runs under the banner";
        for (size_t k = i + 1; k < rects.size(); ++k)
            EXPECT_FALSE(r.Overlaps(rects[k])) << r.name << " overlaps " << rects[k].name;
    }
}

}  // namespace

// Both effects are drawn by the canvas over the panels: a sparkle at the counter's coin while it
// counts, and a burst of red ink and glints around the sold stamp as it lands.
TEST_F(ScreenPicturesTest, TheCounterSparklesAndTheStampLandsWithABurst) {
    UserData::SetCoins(200);
    UISelectSpecialLevel* select = Place<UISelectSpecialLevel>("Screens/SelectSpecialLevel");
    ASSERT_TRUE(select);
    select->GetGameObject()->SetActive(true);
    Frames(3);
    GameObject* counter = select->GetGameObject()->GetComponentInChildren<UICoinsText>()->GetGameObject();
    const ScreenRect c = RectOf(counter);
    auto glint = [](Px p) { return p.r > 245 && p.g > 225 && p.b > 140 && p.b < 235; };
    auto near = [&] {
        return Count(int(c.x) - 60, int(c.y) - 60, int(c.x + c.w) + 60, int(c.y + c.h) + 60, glint);
    };
    Shot("counter_still");
    const int still = near();
    UserData::AddCoins(300);
    Frames(4);
    Shot("counter_sparkle");
    EXPECT_GT(near(), still + 150) << "the sparkle shows over the counter while it counts";
    select->GetGameObject()->SetActive(false);

    Potwise::UIOffer* offer = Place<Potwise::UIOffer>("Screens/Offer");
    ASSERT_TRUE(offer);
    offer->ShowSold();
    // Ink outside the stamp's own rectangle: only the burst puts red there.
    auto reddish = [](Px p) { return p.r > p.g + 70 && p.r > p.b + 70; };
    auto inkAround = [&] { return Count(0, 300, kW, 480, reddish) + Count(0, 800, kW, 980, reddish); };
    int frames = 0;
    while (!offer->m_soldHolder->GetComponentInChildren<Tesmoor::CombineEffect>() && frames++ < 120)
        Frames(1);
    Frames(8);
    Shot("stamp_landing");
    EXPECT_GT(inkAround(), 1500) << "red ink flies out as the stamp lands";
    Frames(90);
    Shot("stamp_landed");
    EXPECT_LT(inkAround(), 100) << "and is gone again";
}

// The play scene's HUD and selling screen together, as a won level shows them.
TEST_F(ScreenPicturesTest, SellingScreenFitsAboveTheBannerAndNothingOverlaps) {
    Potwise::UIHud* hud = Place<Potwise::UIHud>("Screens/Hud");
    Potwise::UIOffer* offer = Place<Potwise::UIOffer>("Screens/Offer");
    ASSERT_TRUE(hud && offer);
    hud->ShowHudUI();
    hud->OnGameStart();
    Frames(2);
    // The win slides the bar and the skip button away before the buyers bid.
    hud->ShowContinueUI();
    hud->OnContinueButtonClicked();
    offer->ShowCost(41);
    Frames(90);
    std::vector<ScreenRect> rects = ButtonsOnScreen();
    std::set<std::string> names;
    for (const ScreenRect& r : rects)
        names.insert(r.name);
    for (const char* name : {"AcceptOfferButton", "NextOfferButton", "VibrateButton"})
        EXPECT_TRUE(names.count(name)) << name << " is not on screen (" << rects.size() << " buttons)";
    rects.push_back(RectOf(offer->GetGameObject()->GetComponentInChildren<UICoinsText>()->GetGameObject()));
    rects.push_back(RectOf(offer->m_barMovHelper->GetGameObject()));
    rects.push_back(RectOf(offer->m_titleText->GetGameObject()));
    // The bar holds the buttons; it only has to keep clear of the rest.
    std::vector<ScreenRect> outside;
    for (const ScreenRect& r : rects) {
        if (r.name != "AcceptOfferButton" && r.name != "NextOfferButton")
            outside.push_back(r);
    }
    ExpectLaidOut(outside);
    std::vector<ScreenRect> inBar;
    for (const ScreenRect& r : rects) {
        if (r.name == "AcceptOfferButton" || r.name == "NextOfferButton")
            inBar.push_back(r);
    }
    ExpectLaidOut(inBar);

    // The sold panel: its buttons and the tap hint clear of the banner and the HUD.
    offer->OnButtonClicked("AcceptOfferButton");
    Frames(240);
    ASSERT_TRUE(offer->IsSold());
    rects = ButtonsOnScreen();
    for (GameObject* o : {offer->m_soldPriceText->GetGameObject(),
                          offer->m_soldHolder->GetTransform()->Find("TapToContinue")->GetGameObject()})
        rects.push_back(RectOf(o));
    ExpectLaidOut(rects);
}

// The HUD's sliding panels rest on their edges, and the bar's slide never passes over the caption.
TEST_F(ScreenPicturesTest, HudPanelsRestOnTheirEdgesAndTheBarSlidesClearOfTheCaption) {
    Potwise::UIHud* hud = Place<Potwise::UIHud>("Screens/Hud");
    ASSERT_TRUE(hud);
    hud->ShowHudUI();
    hud->SetUp(-1);
    Frames(2);
    hud->OnGameStart();
    hud->m_progress->m_movHelper->Activate();
    GameObject* bar = hud->m_progress->m_movHelper->GetGameObject();
    const ScreenRect caption = RectOf(hud->m_levelText->GetGameObject());
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        const ScreenRect r = RectOf(bar);
        ASSERT_FALSE(r.Overlaps(caption)) << "frame " << i << ": the bar at " << r.x << ", " << r.y;
    }
    // The firing tip, placed under the HUD as the play scene places it, slides up from the bottom.
    auto tipPrefab = engine::Resources::Load<engine::Prefab>("Screens/TipBanner");
    ASSERT_TRUE(tipPrefab);
    GameObject* tip = GameObject::Instantiate(tipPrefab->Root(), hud->GetTransform());
    Frames(90);
    std::vector<ScreenRect> rects = ButtonsOnScreen();
    rects.push_back(RectOf(bar));
    rects.push_back(RectOf(tip));
    ExpectLaidOut(rects);
    const ScreenRect rest = RectOf(bar);
    EXPECT_NEAR(rest.x + rest.w / 2, 360.0f, 1.0f) << "centred";
    EXPECT_NEAR(1280.0f - (rest.y + rest.h), 218.0f, 2.0f) << "under the caption, from the top edge";
}

// The selection screen opens over the HUD (from the selling screen): its counter, its panel and its
// buttons keep clear of the HUD's buttons that still show under the dim, and of the banner.
TEST_F(ScreenPicturesTest, SelectionScreenClearsTheHudAndTheBanner) {
    Potwise::UIHud* hud = Place<Potwise::UIHud>("Screens/Hud");
    UISelectSpecialLevel* select = Place<UISelectSpecialLevel>("Screens/SelectSpecialLevel");
    ASSERT_TRUE(hud && select);
    hud->ShowHudUI();
    hud->SetUp(-1);
    select->GetGameObject()->SetActive(true);
    Frames(3);
    Shot("select_over_hud");
    std::vector<ScreenRect> hudButtons, own;
    for (const ScreenRect& r : ButtonsOnScreen()) {
        if (r.name == "VibrateButton" || r.name == "SelectLevelsButton")
            hudButtons.push_back(r);
        else if (r.name != "LevelNodeButton" && r.name != "PriceButton")
            own.push_back(r);
    }
    ASSERT_EQ(hudButtons.size(), 2u);
    own.push_back(RectOf(select->GetGameObject()->GetComponentInChildren<UICoinsText>()->GetGameObject()));
    ExpectLaidOut(own);
    const ScreenRect panel = RectOf(select->GetGameObject()->GetTransform()->Find("Panel")->GetGameObject());
    EXPECT_GE(panel.y, kBannerTop) << "the panel runs under the banner";
    for (const ScreenRect& h : hudButtons) {
        for (const ScreenRect& r : own)
            EXPECT_FALSE(r.Overlaps(h)) << r.name << " over the HUD's " << h.name;
        EXPECT_FALSE(panel.Overlaps(h)) << "the panel over the HUD's " << h.name;
    }
}
