/*
 * Runs ads against the test network on a stepped frame clock and checks when, on which thread and
 * with what outcome their events arrive. A test overrides settings, calls ConfigureNetwork so that
 * they take effect, creates an ad, and then steps frames until a callback has changed a local
 * variable. Those locals are captured by reference, so the waiting has to happen before they go
 * out of scope. The last test is different: it runs a separate driver through a shell script and
 * judges its exit status and output.
 */
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <thread>

#include "engine/core/Settings.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/MobileAds.h"
#include "platform/ads/TestAdScreen.h"
#include "tests/framework/ads/AdsFixture.h"

using namespace platform::ads;

class AdNetworkTest : public testsupport::AdsTest {};

// Ad events come from the network's own thread; work handed to the main-loop queue runs on the main
// loop, at the start of the frame, before any component's update.
TEST_F(AdNetworkTest, EventsComeFromTheWorkerAndQueuedWorkRunsOnTheMainLoop) {
    const auto mainThread = std::this_thread::get_id();
    auto ad = InterstitialAd::Create("unit");
    std::thread::id loadedOn;
    std::thread::id queuedOn;
    int queuedFrame = -1;
    int loadedFrame = -1;
    ad->OnAdLoaded = [&] {
        loadedOn = std::this_thread::get_id();
        loadedFrame = engine::Time::FrameCount();
        MainLoopQueue::ExecuteInUpdate([&] {
            queuedOn = std::this_thread::get_id();
            queuedFrame = engine::Time::FrameCount();
        });
    };
    ad->LoadAd(AdRequest{});
    // The load takes 30 frames with the fixture's settings, so 120 leaves ample room while still
    // ending the wait if no event comes.
    ASSERT_TRUE(RunUntil([&] { return queuedFrame > 0; }, 120));
    EXPECT_NE(loadedOn, mainThread);
    EXPECT_EQ(queuedOn, mainThread);
    // The queue is emptied after the event within the same frame, so handing work to the main loop
    // costs no extra frame.
    EXPECT_EQ(queuedFrame, loadedFrame);
    EXPECT_TRUE(ad->IsLoaded());
}

// The same settings and frame times give the same event frames, run after run.
TEST_F(AdNetworkTest, LoadLatencyIsCountedOnTheRunClock) {
    // Measures one load from request to event in frames, with a new ad each time. If no event
    // came, frame would still be -1 and the result negative, which no expectation accepts.
    auto loadFrame = [] {
        auto ad = RewardedAd::Create("unit");
        int frame = -1;
        ad->OnAdLoaded = [&] { frame = engine::Time::FrameCount(); };
        const int asked = engine::Time::FrameCount();
        ad->LoadAd(AdRequest{});
        RunUntil([&] { return frame > 0; }, 300);
        return frame - asked;
    };
    const int first = loadFrame();
    EXPECT_EQ(first, 30) << "0.5 s at 60 frames per second";
    EXPECT_EQ(loadFrame(), first);
    engine::Settings::Override("ads.loadLatency", "2");
    // The override alone is not enough; the network has to be configured again to pick it up. Two
    // seconds at 60 frames per second are then 120 frames.
    ConfigureNetwork();
    EXPECT_EQ(loadFrame(), 120);
}

TEST_F(AdNetworkTest, FillSettingDecidesWhichRequestsLoad) {
    struct Case {
        const char* fill;
        std::vector<bool> loads;
    };
    const Case cases[] = {
        {"always", {true, true, true}},
        {"never", {false, false, false}},
        {"every:3", {false, false, true}},
        {"every:zero", {true, true, true}},  // refused: the default applies
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        engine::Settings::Override("ads.fill", c.fill);
        ConfigureNetwork();
        std::vector<bool> got;
        for (size_t i = 0; i < c.loads.size(); ++i) {
            auto ad = InterstitialAd::Create("unit");
            // Zero means still waiting, so the wait ends on either event, and the sign then tells
            // a load from a failure.
            int outcome = 0;
            ad->OnAdLoaded = [&] { outcome = 1; };
            ad->OnAdFailedToLoad = [&](const AdError& e) {
                EXPECT_FALSE(e.GetMessage().empty());
                outcome = -1;
            };
            ad->LoadAd(AdRequest{});
            RunUntil([&] { return outcome != 0; }, 120);
            got.push_back(outcome == 1);
        }
        EXPECT_EQ(got, c.loads);
    }
}

TEST_F(AdNetworkTest, BadSettingsAreRefusedWithTheirDefaults) {
    engine::Settings::Override("ads.loadLatency", "soon");
    engine::Settings::Override("ads.rewardedOutcome", "maybe");
    engine::Settings::Override("ads.autoCloseSeconds", "-4");
    // Has to exist before the settings are read, since the complaints are logged during that call.
    engine::LogCapture log;
    NetworkSettings s = NetworkSettings::FromAppSettings();
    // The fallback is the built-in 1 second, not the half second that the fixture gives the other
    // tests.
    EXPECT_EQ(s.loadLatency, 1.0);
    EXPECT_EQ(s.rewardedOutcome, NetworkSettings::RewardedOutcome::Watch);
    EXPECT_EQ(s.autoCloseSeconds, 2.0);
    EXPECT_TRUE(log.Contains("ads.loadLatency 'soon' is not a number"));
    EXPECT_TRUE(log.Contains("ads.rewardedOutcome 'maybe'"));
    EXPECT_TRUE(log.Contains("ads.autoCloseSeconds '-4' is out of range"));
}

TEST_F(AdNetworkTest, InterstitialStaysUpUntilClosedWithoutAutoClose) {
    engine::Settings::Override("ads.autoClose", "0");
    ConfigureNetwork();
    auto ad = InterstitialAd::Create("unit");
    bool opened = false, closed = false;
    ad->OnAdOpening = [&] { opened = true; };
    ad->OnAdClosed = [&] { closed = true; };
    ad->LoadAd(AdRequest{});
    // Ten frames more than the 30 the load needs, so the ad is ready when Show is called.
    Frames(40);
    ad->Show();
    EXPECT_TRUE(TestAdScreen::IsPresenting());
    // Ten seconds, well past the default auto-close time of 2, so an ad that still closed by
    // itself would be noticed.
    Frames(600);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(ad->IsLoaded()) << "a shown interstitial stays loaded while it is on the screen";
    TestAdScreen::Close();
    Frames(1);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(ad->IsLoaded());
}

// The network built with ThreadSanitizer: events from the worker and the main-loop queue, two
// thousand frames, no data race and nothing lost (tsan_network.sh builds and runs the driver).
TEST(AdNetworkThreads, CleanUnderThreadSanitizer) {
#if defined(__SANITIZE_ADDRESS__)
    // The two branches detect the same sanitizer in different compilers: one through a predefined
    // macro, the other through __has_feature. That check is nested because a compiler without
    // __has_feature could not parse the call. Skipping returns at once, so the driver is not
    // started.
    GTEST_SKIP() << "the engine here is built with AddressSanitizer, which cannot link with ThreadSanitizer; "
                    "the plain build runs this";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the engine here is built with AddressSanitizer, which cannot link with ThreadSanitizer; "
                    "the plain build runs this";
#endif
#endif
    // Standard error is merged into the pipe, because ThreadSanitizer writes its reports there and
    // the last check searches for them.
    const std::string command = std::string("sh ") + POTWISE_SOURCE_DIR +
                                "/tests/platform/ads/tsan_network.sh " + POTWISE_SOURCE_DIR + " " +
                                POTWISE_BIN_DIR + "/.. 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    // Reads to the end before closing, so the script never blocks on a full pipe and the failure
    // messages can show its whole output.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    const int status = pclose(pipe);
    // The exit code means something only if the process ended normally, so that is tested first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    // The exact counts show that the driver ran to its end and that neither an event nor a queued
    // action was lost; a clean exit alone would not show that.
    EXPECT_NE(output.find("events 2000, main-loop actions 2000"), std::string::npos) << output;
    EXPECT_EQ(output.find("ThreadSanitizer"), std::string::npos) << output;
}
