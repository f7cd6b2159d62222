/*
 * Runs the potwise-economy program as a child process and judges it by its printed text and exit
 * code. RunEconomy collects both into a Result, and Lines turns --jsonl output into one JSON
 * object per sale for the tests that look at single sales. The other tests search the plain text
 * for table rows or error messages. No state passes from one test to the next, since each starts
 * its own runs.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"

namespace {

struct Result {
    int exitCode = -1;
    std::string out;
};

// Standard error is folded into the same pipe, so refusal messages can be searched in out like
// normal output. The arguments reach the shell as they stand, which leaves any quoting to the
// caller.
Result RunEconomy(const std::string& args) {
    const std::string command = std::string(POTWISE_BIN_DIR) + "/potwise-economy " + args + " 2>&1";
    Result r;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        r.out.append(buffer, n);
    // pclose gives a wait status, not the exit code: an exit with 2 usually arrives as 512 and
    // WEXITSTATUS turns it back into 2. A run ended by a signal stays at -1.
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A line that is not JSON makes parse throw and so fails the test; empty text gives an empty
// vector.
std::vector<nlohmann::json> Lines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(EconomyTool, OneLinePerSaleWithOffersInTheirBands) {
    Result r = RunEconomy("--levels 1-6 --sales 50 --seed 3 --jsonl");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::vector<nlohmann::json> lines = Lines(r.out);
    // Six levels of 50 sales each.
    ASSERT_EQ(lines.size(), 300u);
    std::map<int, int> costs;
    for (const auto& sale : lines) {
        const int level = sale["level"], cost = sale["cost"];
        ASSERT_EQ(sale["offers"].size(), 3u);
        ASSERT_EQ(sale["badges"].size(), 3u);
        // The first sale of a level records its cost, and later sales of that level must repeat
        // it.
        if (costs.count(level)) {
            EXPECT_EQ(costs[level], cost) << "one pot value per level";
        }
        costs[level] = cost;
        EXPECT_GT(cost, 0);
        for (int i = 0; i < 3; ++i) {
            // The badge must agree with the profit: at cost 200 an offer of 260 gains 60 and has
            // to be "good". A gain of 20 lies between the bands and fails under every badge.
            const int gain = int(sale["offers"][i]) - cost;
            const std::string badge = sale["badges"][i];
            if (badge == "bad") {
                EXPECT_TRUE(gain >= 5 && gain < 15) << sale;
            } else if (badge == "good") {
                EXPECT_TRUE(gain >= 50 && gain < 75) << sale;
            } else {
                EXPECT_EQ(badge, "best");
                EXPECT_TRUE(gain >= 125 && gain < 150) << sale;
                EXPECT_EQ(i, 2) << "only the last offer is the best";
            }
        }
        EXPECT_NE(sale["offers"][0], sale["offers"][1]);
        if (level == 1) {  // the first win: a bad offer, then a good one
            EXPECT_EQ(sale["badges"], nlohmann::json({"bad", "good", "best"}));
        }
        if (level <= 3) {
            EXPECT_EQ(sale["badges"][0], "bad");
        }
    }
    EXPECT_EQ(costs.size(), 6u);
}

TEST(EconomyTool, TheSeedChangesTheSalesButNotThePots) {
    Result a = RunEconomy("--levels 5-8 --sales 20 --seed 1 --jsonl");
    Result again = RunEconomy("--levels 5-8 --sales 20 --seed 1 --jsonl");
    Result b = RunEconomy("--levels 5-8 --sales 20 --seed 2 --jsonl");
    ASSERT_EQ(a.exitCode, 0);
    EXPECT_EQ(a.out, again.out);
    EXPECT_NE(a.out, b.out);
    std::vector<nlohmann::json> la = Lines(a.out), lb = Lines(b.out);
    ASSERT_EQ(la.size(), lb.size());
    // Pairing by position works because equal costs are expected line by line, whichever seed made
    // the offers.
    for (size_t i = 0; i < la.size(); ++i)
        EXPECT_EQ(la[i]["cost"], lb[i]["cost"]);
}

TEST(EconomyTool, TableNamesTheCycledTemplateAndTotals) {
    Result r = RunEconomy("--levels 100 --sales 10");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // The spaces are part of the match, so the column layout is checked along with the template
    // name.
    EXPECT_NE(r.out.find("  100   Level26 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Coins over 1 levels"), std::string::npos) << r.out;
}

TEST(EconomyTool, RefusesBadInput) {
    struct Case {
        const char* args;
        int exitCode;
        const char* says;
    };
    testsupport::TempDir empty;
    // Named rather than built inside the list, because Case keeps only the pointer from c_str()
    // and the string must outlive the loop.
    const std::string noTemplates = "--levels 1-2 --templates " + empty.Path().string();
    for (const Case& c :
         {Case{"--levels 7-3", 2, "--levels"}, Case{"--levels abc", 2, "--levels"},
          Case{"--sales 0", 2, "sales"}, Case{noTemplates.c_str(), 1, "level 1: no template"}}) {
        Result r = RunEconomy(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
    }
}

}  // namespace
