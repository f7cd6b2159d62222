#pragma once

#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/render/RenderAssets.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneFile.h"
#include "framework/FrameworkKinds.h"
#include "framework/ads/KRAdsGARemoteCfgs.h"
#include "framework/ads/KRAdsHandler.h"
#include "framework/ads/KRGoogleAdsHandler.h"
#include "framework/ads/KRGoogleMobileAdsIDSettings.h"
#include "framework/services/KRGARemoteCfgs.h"
#include "platform/ads/MobileAds.h"
#include "platform/analytics/Analytics.h"
#include "tests/support/GameFixture.h"

namespace testsupport {

// A run with the test ad network: a real store file, an open scene, ads that load in half a second
// and close by themselves two seconds after they may.
class AdsTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // The ad pop-up's template is a prefab file with framework kinds.
        KR::RegisterFrameworkKinds();
        engine::RenderAssets::RegisterLoaders();
        engine::SceneFile::RegisterWithResources();
        engine::Settings::Override("ads.loadLatency", "0.5");
        engine::Settings::Override("ads.autoCloseSeconds", "2");
        engine::Settings::Override("ads.rewardedSeconds", "3");
        engine::Settings::Override("ads.autoClose", "1");
        ConfigureNetwork();
        engine::SceneManager::Register("AdsEmpty", [](engine::Scene&) {});
        engine::SceneManager::LoadSceneNow("AdsEmpty");
        KR::KRGARemoteCfgs::ResetForNewRun();
        KR::KRAdsGARemoteCfgs::ResetForNewRun();
        platform::analytics::Analytics::SetRemoteConfigSource("");
        platform::analytics::Analytics::ResetForNewRun();
    }
    void TearDown() override {
        GameTest::TearDown();
        engine::Settings::ClearOverrides();
        platform::ads::MobileAds::ResetForNewRun();
    }
    // Settings changed after SetUp take effect through this.
    static void ConfigureNetwork() { platform::ads::MobileAds::ResetForNewRun(); }
    // The facade, made and through its first frames (adapter initialised, first loads done).
    static KR::KRAdsHandler* Facade() {
        KR::KRAdsHandler* ads = KR::KRAdsHandler::Instance();
        Frames(60);
        return ads;
    }
    static int Clock() { return static_cast<int>(engine::Time::TimeSinceStart()); }
    // Steps until the game clock reads at least `seconds` whole seconds.
    static void RunToClock(int seconds) {
        while (Clock() < seconds)
            Frames(1);
    }
    static bool RunUntil(const std::function<bool()>& done, int maxFrames = 6000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return true;
            Frames(1);
        }
        return done();
    }
};

}  // namespace testsupport
