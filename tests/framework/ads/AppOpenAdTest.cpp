/*
 * Sends the application to the background and back and checks when the app-open ad appears. The
 * handler must have been through its first frames before the pause, since the ad is loaded then
 * and the return merely shows what is there. NotifyPause(true) and NotifyPause(false) act as a
 * pair, with the second one bringing up the ad.
 */
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "platform/ads/TestAdScreen.h"
#include "tests/framework/ads/AdsFixture.h"

using platform::ads::TestAdScreen;

class AppOpenAdTest : public testsupport::AdsTest {};

// The app-open ad comes with the return to the foreground, whatever the ad switches say, once.
TEST_F(AppOpenAdTest, ShownOnReturningToTheForegroundEvenWithNoAds) {
    // Stored before Facade() makes the handler, so that it starts up with ads already switched
    // off.
    engine::KeyValueStore::SetInt(KR::KRAdsHandler::NO_ADS, 1);
    KR::KRAdsHandler* ads = Facade();
    ASSERT_TRUE(ads->IsNoAdsActived());
    KR::KRGoogleAdsHandler* google = KR::KRGoogleAdsHandler::Existing();
    ASSERT_EQ(google->AppOpenStatus(), KR::AdStatus::Loaded);
    engine::LogCapture log;
    engine::Application::NotifyPause(true);
    EXPECT_FALSE(TestAdScreen::IsPresenting());
    engine::Application::NotifyPause(false);
    EXPECT_TRUE(log.Contains("App State is Background"));
    EXPECT_TRUE(log.Contains("App State is Foreground"));
    EXPECT_TRUE(log.Contains("ShowAppOpenAd"));
    ASSERT_TRUE(TestAdScreen::IsPresenting());
    EXPECT_EQ(TestAdScreen::PresentingKind(), TestAdScreen::Kind::AppOpen);
    // The ad is on the screen at once, while its presented event is looked for after a further
    // frame.
    Frames(1);
    EXPECT_TRUE(log.Contains("AppOpenAd presented."));
    EXPECT_TRUE(google->ShowAppOpenAd()) << "a second one while it is up: true, nothing more";
    ASSERT_TRUE(RunUntil([] { return !TestAdScreen::IsPresenting(); }));
    Frames(1);
    EXPECT_TRUE(log.Contains("AppOpenAd dismissed."));
    // Requested once per run: after it was dismissed, the next return shows nothing.
    engine::Application::NotifyPause(true);
    engine::Application::NotifyPause(false);
    EXPECT_FALSE(TestAdScreen::IsPresenting());
}

TEST_F(AppOpenAdTest, NothingLoadedShowsAndRequestsNothing) {
    engine::Settings::Override("ads.fill", "never");
    // The fill setting takes effect through this call, which has to come before Facade() runs the
    // first requests.
    ConfigureNetwork();
    Facade();
    KR::KRGoogleAdsHandler* google = KR::KRGoogleAdsHandler::Existing();
    EXPECT_EQ(google->AppOpenStatus(), KR::AdStatus::FailedToLoad);
    engine::Application::NotifyPause(true);
    engine::Application::NotifyPause(false);
    Frames(60);
    EXPECT_FALSE(TestAdScreen::IsPresenting());
    EXPECT_EQ(google->AppOpenStatus(), KR::AdStatus::FailedToLoad) << "no new request";
}
