/*
 * Checks, on Linux, how the software rasterizer's threads are spread over the cores. A helper
 * walks the process's own threads through /proc and returns one core set per rasterizer thread.
 * The test compares those sets with the cores it may use itself, first on the device the fixture
 * set up, then on one set up again with pinning switched off.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <sched.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/core/Settings.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RasterizerThreads.h"

using namespace engine;
using rendertest::GLTest;

namespace {

// The cores each of the process's rasterizer threads may run on.
std::vector<std::set<int>> RasterizerCores() {
    std::vector<std::set<int>> threads;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return threads;
    while (const dirent* task = readdir(tasks)) {
        const std::string tid = task->d_name;
        FILE* file = std::fopen(("/proc/self/task/" + tid + "/comm").c_str(), "r");
        // A thread can end between the listing and this open, and the "." entry has no comm file.
        if (!file)
            continue;
        char name[32] = {};
        const bool rasterizer =
            std::fgets(name, sizeof name, file) && std::string(name).rfind("llvmpipe-", 0) == 0;
        std::fclose(file);
        cpu_set_t cpus;
        CPU_ZERO(&cpus);
        // The name is tested first so that std::stoi never sees "..": that entry's comm opens too,
        // but holds the process's own name.
        if (!rasterizer || sched_getaffinity(std::stoi(tid), sizeof cpus, &cpus) != 0)
            continue;
        std::set<int> cores;
        for (int c = 0; c < CPU_SETSIZE; ++c) {
            if (CPU_ISSET(c, &cpus))
                cores.insert(c);
        }
        threads.push_back(cores);
    }
    closedir(tasks);
    return threads;
}

}  // namespace

TEST_F(GLTest, RasterizerThreadsAreHeldToACoreEachUnlessTheSettingSaysNo) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    std::vector<std::set<int>> threads = RasterizerCores();
    ASSERT_FALSE(threads.empty()) << "Mesa's software rasterizer runs threads of its own";
    // One core each is impossible here: 8 threads on 4 cores would have to share.
    if (threads.size() > static_cast<size_t>(CPU_COUNT(&allowed)))
        GTEST_SKIP() << "more rasterizer threads than cores: they are left free";
    std::set<int> used;
    for (const std::set<int>& cores : threads) {
        // Stops the test on an empty set, which the dereferences of begin() below could not take.
        ASSERT_EQ(cores.size(), 1u) << "each thread on one core";
        EXPECT_TRUE(CPU_ISSET(*cores.begin(), &allowed)) << "a core the process may use";
        used.insert(*cores.begin());
    }
    // The set drops duplicates, so two threads both on core 3 would give 1 here against 2.
    EXPECT_EQ(used.size(), threads.size()) << "no two threads on the same core";

    // Set before the device is set up again and cleared only after Pin(), so that both run under
    // it.
    Settings::Override("renderPinRasterizer", "0");
    ASSERT_TRUE(GraphicsDevice::InitHeadless(kWidth, kHeight));
    EXPECT_EQ(RasterizerThreads::Pin(), 0);
    Settings::ClearOverrides();
    threads = RasterizerCores();
    ASSERT_FALSE(threads.empty());
    for (const std::set<int>& cores : threads)
        EXPECT_EQ(cores.size(), static_cast<size_t>(CPU_COUNT(&allowed))) << "free to run on every core";
}
