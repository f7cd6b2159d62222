#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

using namespace engine;

// Worker threads log at once (the baker logs a refusal per recipe from its own thread): every line
// reaches every sink whole, none lost.
TEST(Log, LinesFromManyThreadsAtOnceAllArrive) {
    Log::SetEchoToStderr(false);
    LogCapture capture;
    constexpr int kThreads = 8, kLines = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                Log::System(LogLevel::Warning, "worker " + std::to_string(t) + " line " + std::to_string(i));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_EQ(capture.Lines().size(), static_cast<size_t>(kThreads * kLines));
    for (const LogCapture::Line& line : capture.Lines())
        EXPECT_EQ(line.text.rfind("worker ", 0), 0u) << line.text;
    EXPECT_TRUE(capture.Contains("worker 7 line 299"));
}
