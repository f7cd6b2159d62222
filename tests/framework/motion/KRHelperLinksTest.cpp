/*
 * Checks which addresses the link helpers of KRHelper open, using the list of opened URLs that
 * Application records. The addresses come from Settings, so a test overrides a setting, calls a
 * helper and then reads the list or the captured log. Overrides and list are both shared state,
 * which the fixture clears around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "framework/motion/KRHelper.h"

namespace {

using engine::Application;
using engine::Settings;
using KR::KRHelper;
using Urls = std::vector<std::string>;

class KRHelperLinks : public ::testing::Test {
  protected:
    // Clearing before as well as after keeps a test independent of whatever ran earlier in the
    // process.
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        Settings::ClearOverrides();
        Application::ClearOpenedUrls();
    }
    void TearDown() override {
        Settings::ClearOverrides();
        Application::ClearOpenedUrls();
    }
};

// The shipped configuration.
TEST_F(KRHelperLinks, OpensTheConfiguredAddresses) {
    EXPECT_EQ(KRHelper::GetAppLink(), "market://details?id=com.example.potwise3d");
    EXPECT_TRUE(KRHelper::RateUs(true));
    KRHelper::MoreGames();
    // An empty address falls back to the developer page, just like no argument; a non-empty one is
    // opened as given.
    KRHelper::MoreGames("");
    KRHelper::MoreGames("https://example.org/other-game");
    KRHelper::OpenSocialPage();
    EXPECT_EQ(Application::OpenedUrls(),
              (Urls{"market://details?id=com.example.potwise3d", "market://dev?id=Korvell",
                    "market://dev?id=Korvell", "https://example.org/other-game",
                    "https://social.example.com/korvell"}));
}

TEST_F(KRHelperLinks, RateUsWithoutForceOpensNothing) {
    EXPECT_FALSE(KRHelper::RateUs(false));
    KRHelper::InviteFriends();
    KRHelper::InviteFriends("title", "message", "action", "potwise://level");
    EXPECT_TRUE(Application::OpenedUrls().empty());
}

TEST_F(KRHelperLinks, AppLinkFillsEveryPlaceholder) {
    Settings::Override("applicationIdentifier", "com.example.pots");
    Settings::Override("storeAppLinkPattern", "https://store.example/{0}?ref={0}");
    EXPECT_EQ(KRHelper::GetAppLink(), "https://store.example/com.example.pots?ref=com.example.pots");
    // A pattern without a placeholder is returned unchanged, and the identifier is then not used.
    Settings::Override("storeAppLinkPattern", "https://store.example/fixed");
    EXPECT_EQ(KRHelper::GetAppLink(), "https://store.example/fixed");
}

TEST_F(KRHelperLinks, MissingAddressesAreLoggedAndOpenNothing) {
    // The capture has to exist before the three calls, since each of them is expected to add one
    // warning.
    engine::LogCapture log;
    Settings::Override("storeAppLinkPattern", "");
    Settings::Override("storeDeveloperPage", "");
    Settings::Override("socialPage", "");
    EXPECT_FALSE(KRHelper::RateUs(true));
    KRHelper::MoreGames();
    KRHelper::OpenSocialPage();
    EXPECT_TRUE(Application::OpenedUrls().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);
    EXPECT_TRUE(log.Contains("storeDeveloperPage"));
    EXPECT_TRUE(log.Contains("socialPage"));
}

}  // namespace
