/*
 * Runs SplitRows over five row ranges and records, from inside the callback, how often each row
 * was worked and which threads did it. Counts are atomic because two threads may call back at
 * once; the set of thread ids needs the mutex. The expected thread count depends on the range, the
 * setting and the cores available.
 */
#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/core/SplitRows.h"

using namespace engine;

// Every row is worked exactly once, in parts that run on two threads where there are rows enough
// (and two cores), and on the caller alone with few rows or with the setting off.
TEST(SplitRowsTest, EveryRowOnceOnTwoThreadsWhenWorthIt) {
    struct Case {
        int begin, end;
        const char* setting;
        bool split;
    };
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // Asks for the cores this process may run on, not those the machine has: pinned to one core,
    // the test expects no split.
    const bool twoCores = sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) >= 2;
    for (const Case& c : {Case{0, 1280, "1", twoCores}, Case{7, 70, "1", twoCores}, Case{0, 20, "1", false},
                          Case{0, 1280, "0", false}, Case{5, 5, "1", false}}) {
        SCOPED_TRACE(testing::Message() << c.begin << ".." << c.end << " setting " << c.setting);
        Settings::Override("splitPixelWork", c.setting);
        // One slot past the end, so a part that runs over its range is caught below.
        std::vector<std::atomic<int>> worked(static_cast<size_t>(c.end + 1));
        std::mutex mutex;
        std::set<std::thread::id> threads;
        SplitRows(c.begin, c.end, [&](int from, int to) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                threads.insert(std::this_thread::get_id());
            }
            for (int row = from; row < to; ++row)
                ++worked[static_cast<size_t>(row)];
        });
        Settings::ClearOverrides();
        for (int row = c.begin; row < c.end; ++row)
            ASSERT_EQ(worked[static_cast<size_t>(row)], 1) << "row " << row;
        EXPECT_EQ(worked[static_cast<size_t>(c.end)], 0);
        // Two when split, one when not, none for 5..5, where the callback must not run.
        EXPECT_EQ(threads.size(), c.end > c.begin ? (c.split ? 2u : 1u) : 0u);
        if (!c.split && c.end > c.begin) {
            EXPECT_EQ(*threads.begin(), std::this_thread::get_id());
        }
    }
}
