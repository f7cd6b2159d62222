// Cost of one frame of the ad facade and the network adapter with events flowing: every frame asks
// for an interstitial and a rewarded video, shows whatever has loaded and closes it, so load, opening,
// reward and close events cross from the network's thread each frame (load latency 0). Compared with
// the same empty scene without ads. Reported: median_ms and p99_ms per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/FrameTimes.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/object/SceneManager.h"
#include "engine/runtime/Engine.h"
#include "framework/ads/KRAdsHandler.h"
#include "platform/ads/MobileAds.h"
#include "platform/ads/TestAdScreen.h"

namespace {

void Setup() {
    engine::Log::SetEchoToStderr(false);
    engine::Log::SetEnabled(false);
    engine::Engine::Reset(1);
    engine::Settings::Override("ads.loadLatency", "0");
    engine::Settings::Override("ads.rewardedSeconds", "0.1");
    platform::ads::MobileAds::ResetForNewRun();
    engine::SceneManager::Register("BenchEmpty", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneNow("BenchEmpty");
}

void AdsFrame(benchmark::State& state) {
    const bool withAds = state.range(0) == 1;
    Setup();
    KR::KRAdsHandler* ads = withAds ? KR::KRAdsHandler::Instance() : nullptr;
    for (int i = 0; i < 10; ++i)
        engine::Engine::Step(1.0 / 60.0);
    std::vector<double> ms;
    int shown = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (ads) {
            ads->RequestInterstitial();
            ads->RequestRewaredVideo();
            if (platform::ads::TestAdScreen::IsPresenting()) {
                platform::ads::TestAdScreen::Close();
            } else if (ads->ShowInterstitial(true, true)) {
                ++shown;
            } else if (ads->IsRewardBasedVideoLoaded()) {
                ads->ShowRewardBasedVideo(false);
                ++shown;
            }
            if (ads->IsRewaredVideoFinished())
                ads->ResetRewardedVideoFlags();
        }
        engine::Engine::Step(1.0 / 60.0);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    ReportFrameTimes(state, ms);
    state.counters["ads_shown"] = shown;
    engine::Engine::Reset(1);
    engine::Settings::ClearOverrides();
}

}  // namespace

BENCHMARK(AdsFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(3000);
