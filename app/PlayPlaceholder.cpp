/*
 * Builds a small screen whose two buttons make the ad calls, used for the ads playground and for
 * the play scene when its name is still free. The builder puts a component on the canvas object
 * and wires the buttons to it. On start the component asks for a banner, an interstitial and a
 * rewarded video, and under autoplay a coroutine makes the same two calls as the buttons. Video
 * results return through a callback into two counters, which Update writes to the status label.
 */
#include "app/PlayPlaceholder.h"

#include <fmt/format.h>

#include "engine/core/Settings.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"
#include "framework/ads/KRAdsHandler.h"
#include "framework/ads/KRShowAdPopUp.h"
#include "framework/services/DPGameManager.h"

namespace app {
namespace {

using engine::Vec2;
using engine::Vec4;
namespace ui = engine::ui;

constexpr const char* kPlayScene = "IngameScene";
constexpr const char* kAdsPlayground = "AdsPlayground";

// What the level flow asks of the ads, on buttons; with --autoplay it presses them by itself.
class PlayPlaceholder : public engine::Component {
  public:
    // Set by BuildPlaceholder after the component is added, so Update tests it before use.
    engine::Ref<ui::Label> m_status;
    int m_rewards = 0;
    int m_refused = 0;

    void Start() override {
        KR::KRAdsHandler* ads = KR::KRAdsHandler::Instance();
        // Without an ads handler nothing is requested, and autoplay does not start either.
        if (!ads)
            return;
        ads->ShowBanner();
        ads->RequestInterstitial();
        ads->RequestRewaredVideo();
        ads->OnFirstPlay();
        if (engine::Settings::GetString("autoplay", "0") == "1")
            StartCoroutine(Autoplay());
    }

    void Update() override {
        if (m_status)
            m_status->SetText(fmt::format("rewards: {}   no reward: {}", m_rewards, m_refused));
    }

    // Announced by the pop-up when the pacing says it is due; shown at once otherwise (a test button).
    void Interstitial() {
        if (KR::KRShowAdPopUp::ShowAd("", false))
            return;
        if (KR::KRAdsHandler* ads = KR::KRAdsHandler::Instance())
            ads->ShowInterstitial(true, true);
    }

    // Asks for a rewarded video. The counters change only in the result callback, so a press that
    // finds no manager, no handler or no loaded video counts as neither a reward nor a refusal.
    void Video() {
        auto* manager = Potwise::DPGameManager::I;
        KR::KRAdsHandler* ads = KR::KRAdsHandler::Instance();
        if (!manager || !ads)
            return;
        if (!ads->IsRewardBasedVideoLoaded()) {
            Potwise::DPGameManager::ShowNoVideoMessage();
            return;
        }
        // The callback captures this, so the component has to exist until the result arrives.
        manager->ShowVideoAds(Potwise::DPGameManager::VideoPlace::SkipLevel, 0,
                              [this](bool success) { success ? ++m_rewards : ++m_refused; });
    }

  private:
    // The waits add up: the video is asked for about 2 seconds after the start and the
    // interstitial about 10. The second wait is a fixed time and does not depend on the video's
    // result.
    engine::Routine Autoplay() {
        co_await engine::WaitForSeconds(2.0f);
        Video();
        co_await engine::WaitForSeconds(8.0f);
        Interstitial();
    }
};

// Serves both scene names; the name decides only the notice text.
void BuildPlaceholder(engine::Scene& scene) {
    auto* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->m_isMain = true;
    camera->m_backgroundColor = Vec4(0.96f, 0.87f, 0.74f, 1.0f);

    // Video returns early when there is no DPGameManager instance, so the scene brings its own.
    engine::GameObject::Create("GameManager")->AddComponent<Potwise::DPGameManager>();

    ui::Canvas* canvas = ui::UIFactory::CreateCanvas("Canvas", 0);
    engine::GameObject* root = canvas->GetGameObject();
    auto* play = root->AddComponent<PlayPlaceholder>();
    ui::Label* title = ui::UIFactory::CreateLabel(
        root, "Notice", {0.5f, 1.0f}, {0.0f, -200.0f}, {660.0f, 240.0f},
        scene.Name() == kPlayScene
            ? "Play scene placeholder:\nthe game's own IngameScene\nis not in this build yet."
            : "Ads playground:\nthe test network's ads on buttons",
        38.0f);
    title->SetAlignment(ui::TextAnchor::MiddleCenter);
    title->SetColor(Vec4(0.35f, 0.18f, 0.10f, 1.0f));
    play->m_status =
        ui::UIFactory::CreateLabel(root, "Status", {0.5f, 0.5f}, {0.0f, 260.0f}, {660.0f, 80.0f}, "", 30.0f);
    play->m_status->SetAlignment(ui::TextAnchor::MiddleCenter);
    play->m_status->SetColor(Vec4(0.35f, 0.18f, 0.10f, 1.0f));
    ui::Button* interstitial =
        ui::UIFactory::CreateButton(root, "InterstitialButton", {0.5f, 0.5f}, {0.0f, 60.0f}, {480.0f, 120.0f},
                                    Vec4(0.80f, 0.42f, 0.24f, 1.0f), "Interstitial", 44.0f);
    interstitial->OnClick().AddListener([play] { play->Interstitial(); });
    // Both buttons are 120 high and sit 180 apart (60 and -120), which leaves a gap of 60 between
    // them.
    ui::Button* video =
        ui::UIFactory::CreateButton(root, "VideoButton", {0.5f, 0.5f}, {0.0f, -120.0f}, {480.0f, 120.0f},
                                    Vec4(0.26f, 0.55f, 0.40f, 1.0f), "Watch a video", 44.0f);
    video->OnClick().AddListener([play] { play->Video(); });
}

}  // namespace

void RegisterPlayPlaceholderIfMissing() {
    engine::SceneManager::Register(kAdsPlayground, BuildPlaceholder);
    // The check sees only what is registered by now, so a play scene that should take precedence
    // has to be registered before this call.
    if (!engine::SceneManager::IsRegistered(kPlayScene))
        engine::SceneManager::Register(kPlayScene, BuildPlaceholder);
}

}  // namespace app
