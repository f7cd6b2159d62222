/*
 * Checks that analytics events reach both the dump of the current run and a file that outlives it.
 * The fixture gives each test an empty temporary directory, points the application at it and then
 * resets the analytics; the test logs events and reads the file back line by line.
 */
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "platform/analytics/Analytics.h"
#include "tests/support/GameFixture.h"

using platform::analytics::Analytics;

class AnalyticsEventsTest : public testsupport::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Application::SetPersistentDataPath(m_dir.Path());
        Analytics::ResetForNewRun();
    }
    std::vector<nlohmann::json> FileLines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(m_dir.Path() / "analytics.jsonl");
        // With exceptions turned off, a broken line becomes a discarded JSON value instead of
        // throwing, so it still counts as a line.
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line, nullptr, false));
        return lines;
    }
};

// Each event is one JSON line in the data directory, appended across runs, and kept for the dump.
TEST_F(AnalyticsEventsTest, EventsAreAppendedAsJsonLines) {
    Frames(3);
    Analytics::NewProgressionEvent(Analytics::ProgressionStatus::Start, "Level-1");
    Analytics::NewProgressionEvent(Analytics::ProgressionStatus::Fail, "Level-1");
    Analytics::NewDesignEvent("IAP_NO_ADS");
    const auto dumped = Analytics::DumpEvents();
    ASSERT_EQ(dumped.size(), 3u);
    EXPECT_EQ(dumped[0]["type"], "progression");
    EXPECT_EQ(dumped[0]["status"], "start");
    EXPECT_EQ(dumped[1]["status"], "fail");
    EXPECT_EQ(dumped[2]["name"], "IAP_NO_ADS");
    // Three steps ran before the first event, hence frame 3.
    EXPECT_EQ(dumped[0]["frame"], 3);

    Analytics::ResetForNewRun();  // a later run adds to the same file
    Analytics::NewProgressionEvent(Analytics::ProgressionStatus::Complete, "Level-2");
    // The reset empties the dump but not the file: 1 event here, 3 + 1 = 4 lines below.
    EXPECT_EQ(Analytics::DumpEvents().size(), 1u);
    const auto lines = FileLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1]["status"], "fail");
    EXPECT_EQ(lines[3]["name"], "Level-2");
    EXPECT_EQ(lines[3]["status"], "complete");
}
