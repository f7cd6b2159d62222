/*
 * Checks that settings given as text are read as numbers only when the whole text fits the key's
 * rule, and that the separate check explains a refusal. Tests set an override, read it back with a
 * default and watch the log.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

using engine::LogCapture;
using engine::SettingRule;
using engine::Settings;

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        // Overrides are shared by the whole process, so they are cleared both before and after
        // each test.
        Settings::ClearOverrides();
        Settings::Declare("test.count", {SettingRule::Kind::Integer, -5, 5, {}});
    }
    void TearDown() override { Settings::ClearOverrides(); }
};

// Typed reads never turn a value they cannot trust into a number: they give the default and say so.
TEST_F(SettingsTest, ReadsGiveTheDefaultForValuesOutsideTheirKindOrRange) {
    struct Case {
        const char* key;
        const char* value;
        int fallback;
        int read;  // the fallback means the value was refused
    };
    // Stray text is refused even around a valid number, as in "4abc" and " 8". A key without a
    // declared rule still has to fit an int, so "-7" is read but "1e300" is not.
    const Case cases[] = {
        {"renderSamples", "2", 4, 2},     {"renderSamples", "3", 4, 4},
        {"renderSamples", "1e300", 4, 4}, {"renderSamples", "nan", 4, 4},
        {"renderSamples", "4abc", 4, 4},  {"renderSamples", " 8", 4, 4},
        {"test.count", "-5", 9, -5},      {"test.count", "6", 9, 9},
        {"test.count", "2.5", 9, 9},      {"test.undeclared", "1e300", 9, 9},
        {"test.undeclared", "-7", 9, -7}, {"test.undeclared", "inf", 9, 9},
    };
    for (const Case& c : cases) {
        Settings::Override(c.key, c.value);
        // Created after the override and anew for each case, so it holds only messages from this
        // one read.
        LogCapture log;
        EXPECT_EQ(Settings::GetInt(c.key, c.fallback), c.read) << c.key << "=" << c.value;
        // Works because every accepted value in the table differs from its default; a case such as
        // value 4 with default 4 would wrongly expect a log message.
        EXPECT_EQ(log.Contains("ignored"), c.read == c.fallback) << c.key << "=" << c.value;
    }
    Settings::Override("test.undeclared", "4abc");
    // Trailing text is refused for fractional reads as well, while the plain "0.25" below is
    // accepted.
    EXPECT_EQ(Settings::GetNumber("test.undeclared", 1.5), 1.5);
    Settings::Override("test.undeclared", "0.25");
    EXPECT_EQ(Settings::GetNumber("test.undeclared", 1.5), 0.25);
}

TEST_F(SettingsTest, CheckKnowsTheFileKeysAndTheDeclaredOnes) {
    std::string error;
    EXPECT_TRUE(Settings::Check("savePassword", "anything at all", error)) << error;
    EXPECT_TRUE(Settings::Check("test.count", "5", error)) << error;
    // Just over the upper limit of 5, which itself passes above, so the range includes its ends;
    // the message must name both of them.
    EXPECT_FALSE(Settings::Check("test.count", "5.0001", error));
    EXPECT_NE(error.find("from -5 to 5"), std::string::npos) << error;
    EXPECT_FALSE(Settings::Check("foo", "bar", error));
    EXPECT_NE(error.find("unknown setting 'foo'"), std::string::npos) << error;
}
