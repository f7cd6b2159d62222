/*
 * Holds one optional full-screen ad, a weak link to a banner and the handles of the canvas that
 * draws both, all in a single static state. Present fills the ad slot, Update moves the clock on,
 * grants the reward and closes the ad when it is due, and Close empties the slot and tells the
 * caller. None of them draws by itself: Redraw compares the canvas with the state and changes what
 * differs. Times are on the clock handed to Update, so Update has to run regularly for countdowns
 * to move.
 */
#include "platform/ads/TestAdScreen.h"

#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "engine/object/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/MobileAds.h"

namespace platform::ads {
namespace {

using engine::Vec2;
using engine::Vec4;
namespace ui = engine::ui;

constexpr int kSortingOrder = 32000;  // above every canvas of the game
constexpr float kBannerHeight = 110.0f;

struct Showing {
    TestAdScreen::Presentation presentation;
    // Clock of the latest Update when the ad went up; the reward countdown runs from here.
    double start = 0.0;
    double closableAt = 0.0;  // when the close would come by itself (auto-close)
    // Set just before onReward is called, so one ad grants its reward a single time.
    bool rewarded = false;
    bool closeRequested = false;
};

// Handles to the canvas objects, filled by BuildDrawn. An unset root is what makes Redraw build
// them.
struct Drawn {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::GameObject> banner;
    engine::Ref<engine::GameObject> full;
    engine::Ref<ui::Image> fullBackground;
    engine::Ref<ui::Label> title;
    engine::Ref<ui::Label> body;
    engine::Ref<ui::Label> countdown;
};

struct ScreenState {
    std::optional<Showing> showing;
    // Weak, so the screen does not keep a banner alive; one whose owner let it go simply counts as
    // not shown.
    std::weak_ptr<BannerView> banner;
    double now = 0.0;
    Drawn drawn;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

const char* KindName(TestAdScreen::Kind kind) {
    switch (kind) {
        case TestAdScreen::Kind::Interstitial:
            return "interstitial";
        case TestAdScreen::Kind::Rewarded:
            return "rewarded";
        case TestAdScreen::Kind::AppOpen:
            return "appOpen";
    }
    return "";
}

// The canvas is made on first need and kept across scene changes; a new run makes it again.
void BuildDrawn() {
    // Without an active scene nothing is made and root stays unset, so a later Redraw tries again.
    Drawn& d = State().drawn;
    if (d.root || !engine::SceneManager::GetActiveScene())
        return;
    ui::Canvas* canvas = ui::UIFactory::CreateCanvas("TestAds", kSortingOrder);
    engine::GameObject* root = canvas->GetGameObject();
    engine::GameObject::DontDestroyOnLoad(root);
    d.root = root;

    // The offset is half the height, 110 / 2 = 55, so that a strip placed by its middle covers 0
    // to 110 from its anchor.
    ui::Image* strip = ui::UIFactory::CreateImage(root, "TestBanner", {0.5f, 0.0f}, {0.0f, kBannerHeight / 2},
                                                  {720.0f, kBannerHeight}, Vec4(0.13f, 0.16f, 0.22f, 1.0f));
    d.banner = strip->GetGameObject();
    ui::Label* bannerText = ui::UIFactory::CreateLabel(d.banner.Get(), "Text", {0.5f, 0.5f}, {0.0f, 0.0f},
                                                       {680.0f, 90.0f}, "TEST AD  ·  banner", 34.0f);
    bannerText->SetAlignment(ui::TextAnchor::MiddleCenter);
    bannerText->SetColor(Vec4(1.0f, 0.86f, 0.35f, 1.0f));
    d.banner->SetActive(false);

    ui::Image* back = ui::UIFactory::CreateImage(root, "TestFullScreenAd", {0.5f, 0.5f}, {0.0f, 0.0f},
                                                 {720.0f, 1280.0f}, Vec4(0.10f, 0.12f, 0.18f, 1.0f));
    // Anchors on opposite corners with a zero size delta stretch the background over its whole
    // parent; this replaces the 720 by 1280 it was created with.
    auto* rect = back->GetGameObject()->GetComponent<ui::RectTransform>();
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    d.full = back->GetGameObject();
    d.fullBackground = back;
    d.title = ui::UIFactory::CreateLabel(d.full.Get(), "Title", {0.5f, 0.5f}, {0.0f, 300.0f},
                                         {640.0f, 120.0f}, "TEST AD", 64.0f);
    d.title->SetAlignment(ui::TextAnchor::MiddleCenter);
    d.title->SetColor(Vec4(1.0f, 0.86f, 0.35f, 1.0f));
    d.body = ui::UIFactory::CreateLabel(d.full.Get(), "Body", {0.5f, 0.5f}, {0.0f, 140.0f}, {640.0f, 160.0f},
                                        "", 40.0f);
    d.body->SetAlignment(ui::TextAnchor::MiddleCenter);
    d.countdown = ui::UIFactory::CreateLabel(d.full.Get(), "Countdown", {0.5f, 0.5f}, {0.0f, -80.0f},
                                             {640.0f, 200.0f}, "", 150.0f);
    d.countdown->SetAlignment(ui::TextAnchor::MiddleCenter);
    ui::Button* close =
        ui::UIFactory::CreateButton(d.full.Get(), "CloseButton", {1.0f, 1.0f}, {-70.0f, -70.0f},
                                    {100.0f, 100.0f}, Vec4(0.85f, 0.85f, 0.88f, 1.0f), "X", 54.0f);
    // The button takes the same path as the automatic close. Tapped on a rewarded ad before the
    // countdown ends, it runs onClose without onReward.
    close->OnClick().AddListener([] { TestAdScreen::Close(); });
    // The ad, like the banner above, starts hidden; Redraw switches each on when the state calls
    // for it.
    d.full->SetActive(false);
}

// Works everything out afresh from the state, so it can be called after any change and as often as
// wanted. The canvas is built only once there is something to show.
void Redraw() {
    ScreenState& s = State();
    const bool bannerOn = TestAdScreen::BannerShown();
    if ((bannerOn || s.showing) && !s.drawn.root)
        BuildDrawn();
    Drawn& d = s.drawn;
    if (!d.root)
        return;
    // SetActive is called on a change only, not on every frame.
    if (d.banner && d.banner->ActiveSelf() != bannerOn)
        d.banner->SetActive(bannerOn);
    if (!d.full)
        return;
    if (d.full->ActiveSelf() != s.showing.has_value())
        d.full->SetActive(s.showing.has_value());
    if (!s.showing)
        return;
    const Showing& sh = *s.showing;
    switch (sh.presentation.kind) {
        case TestAdScreen::Kind::Interstitial:
            d.fullBackground->SetColor(Vec4(0.12f, 0.20f, 0.32f, 1.0f));
            d.title->SetText("TEST AD");
            d.body->SetText("Interstitial\nTap X to close");
            d.countdown->SetText("");
            break;
        case TestAdScreen::Kind::Rewarded: {
            d.fullBackground->SetColor(Vec4(0.24f, 0.12f, 0.30f, 1.0f));
            d.title->SetText("TEST AD");
            double left = TestAdScreen::CountdownLeft();
            d.body->SetText(sh.rewarded ? "Rewarded video\nReward granted!" : "Rewarded video\nReward in");
            // Rounded up, so 2.3 seconds left reads 3 and the last second reads 1 rather than 0.
            d.countdown->SetText(sh.rewarded ? "" : fmt::format("{}", int(std::ceil(left))));
            break;
        }
        case TestAdScreen::Kind::AppOpen:
            d.fullBackground->SetColor(Vec4(0.10f, 0.28f, 0.22f, 1.0f));
            d.title->SetText("TEST AD");
            d.body->SetText("Welcome back\n(app-open ad)");
            d.countdown->SetText("");
            break;
    }
}

}  // namespace

// A refused call leaves the ad on screen untouched, and neither callback of the refused
// presentation is ever run.
bool TestAdScreen::Present(Presentation presentation) {
    ScreenState& s = State();
    if (s.showing)
        return false;
    const NetworkSettings& settings = AdNetwork::Get().Settings();
    Showing sh;
    sh.start = s.now;
    const bool rewarded = presentation.kind == Kind::Rewarded;
    // With rewardedSeconds 10 and autoCloseSeconds 8 this closes after min(5, 8) = 5 seconds; with
    // autoCloseSeconds 3 it closes after 3.
    if (rewarded && settings.rewardedOutcome == NetworkSettings::RewardedOutcome::CloseEarly) {
        // The viewer gives up half-way (or sooner, when the auto-close comes first).
        sh.closableAt = s.now + std::min(settings.rewardedSeconds / 2, settings.autoCloseSeconds);
    } else {
        // The auto-close delay starts after the countdown: with rewardedSeconds 10 and
        // autoCloseSeconds 3 a rewarded ad gets now + 13, another kind now + 3. Update heeds this
        // time only when autoClose is on.
        sh.closableAt = s.now + (rewarded ? settings.rewardedSeconds : 0.0) + settings.autoCloseSeconds;
    }
    sh.presentation = std::move(presentation);
    s.showing = std::move(sh);
    Redraw();
    return true;
}

bool TestAdScreen::IsPresenting() {
    return State().showing.has_value();
}

TestAdScreen::Kind TestAdScreen::PresentingKind() {
    // Interstitial is also the answer when no ad is up; ask IsPresenting to tell the two apart.
    return State().showing ? State().showing->presentation.kind : Kind::Interstitial;
}

void TestAdScreen::Close() {
    ScreenState& s = State();
    if (!s.showing)
        return;
    // The callback is moved out and the slot emptied before it runs, so onClose finds no ad
    // showing and may present the next one at once.
    auto onClose = std::move(s.showing->presentation.onClose);
    s.showing.reset();
    Redraw();
    if (onClose)
        onClose();
}

void TestAdScreen::SetBanner(std::weak_ptr<BannerView> banner) {
    State().banner = std::move(banner);
}

bool TestAdScreen::BannerShown() {
    auto banner = State().banner.lock();
    return banner && banner->IsLoaded() && banner->IsVisible();
}

// Also 0 when no ad is up or the ad is not a rewarded one. Started at 4 with rewardedSeconds 10,
// it gives 7.5 at clock 6.5.
double TestAdScreen::CountdownLeft() {
    const ScreenState& s = State();
    if (!s.showing || s.showing->presentation.kind != Kind::Rewarded || s.showing->rewarded)
        return 0.0;
    return std::max(0.0, s.showing->start + AdNetwork::Get().Settings().rewardedSeconds - s.now);
}

void TestAdScreen::Update(double now) {
    ScreenState& s = State();
    // Stored first, so an ad presented from a callback below starts at this frame's time.
    s.now = now;
    if (s.showing) {
        Showing& sh = *s.showing;
        const NetworkSettings& settings = AdNetwork::Get().Settings();
        const bool closeEarly = settings.rewardedOutcome == NetworkSettings::RewardedOutcome::CloseEarly;
        // The reward is settled before the close, so a long frame that passes both times still
        // grants it first. With the CloseEarly outcome it is never granted.
        if (sh.presentation.kind == Kind::Rewarded && !sh.rewarded && !closeEarly &&
            now >= sh.start + settings.rewardedSeconds) {
            sh.rewarded = true;
            if (sh.presentation.onReward)
                sh.presentation.onReward();
        }
        // The CloseEarly outcome closes a rewarded ad even with autoClose off; the other cases
        // need the setting.
        const bool closesItself =
            settings.autoClose || (sh.presentation.kind == Kind::Rewarded && closeEarly);
        if (closesItself && now >= sh.closableAt)
            Close();
    }
    // Needed on every frame: the banner is only asked for its state, and the countdown text
    // changes with the clock.
    Redraw();
}

nlohmann::ordered_json TestAdScreen::Snapshot() {
    const ScreenState& s = State();
    nlohmann::ordered_json j;
    j["bannerShown"] = BannerShown();
    // The name of the ad's kind, or JSON null when no ad is up, so the key is present either way.
    j["fullScreen"] = s.showing ? nlohmann::ordered_json(KindName(s.showing->presentation.kind))
                                : nlohmann::ordered_json(nullptr);
    return j;
}

// Drops a showing ad without running its callbacks and sets the clock back to 0. With the handles
// emptied, the next Redraw that has something to show builds a canvas again.
void TestAdScreen::Reset() {
    ScreenState& s = State();
    s.showing.reset();
    s.banner.reset();
    s.now = 0.0;
    s.drawn = Drawn{};
}

}  // namespace platform::ads
