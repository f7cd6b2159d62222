/*
 * Finds the software rasterizer's threads by name under /proc and sets which cores each may run
 * on. Pin gathers the allowed cores and the thread ids, decides between holding and freeing, and
 * hands both lists to Hold. On systems other than Linux it does nothing and returns 0.
 */
#include "engine/render/RasterizerThreads.h"

#include <cstdio>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

#ifdef __linux__
#include <dirent.h>
#include <sched.h>
#endif

namespace engine {
namespace {

#ifdef __linux__
// The cores this process may run on, in order.
std::vector<int> AllowedCores() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    std::vector<int> cores;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return cores;
    for (int c = 0; c < CPU_SETSIZE; ++c) {
        if (CPU_ISSET(c, &allowed))
            cores.push_back(c);
    }
    return cores;
}

// The process's rasterizer threads: their thread ids by number (-1 where none has that number).
std::vector<int> RasterizerTids() {
    std::vector<int> tids;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return tids;
    while (const dirent* task = readdir(tasks)) {
        if (task->d_name[0] == '.')
            continue;
        const std::string path = std::string("/proc/self/task/") + task->d_name + "/comm";
        FILE* file = std::fopen(path.c_str(), "r");
        // A thread may end between the listing and this open; it is then skipped.
        if (!file)
            continue;
        int number = -1;
        // The upper bound keeps an odd thread name from growing the list without limit.
        if (std::fscanf(file, "llvmpipe-%d", &number) == 1 && number >= 0 && number < 1024) {
            // Threads can be listed in any order: finding number 3 first gives four entries, the
            // first three -1 until their threads turn up.
            if (tids.size() <= static_cast<size_t>(number))
                tids.resize(static_cast<size_t>(number) + 1, -1);
            tids[static_cast<size_t>(number)] = std::stoi(task->d_name);
        }
        std::fclose(file);
    }
    closedir(tasks);
    return tids;
}

// Each thread to its own core, or (free) all of them to every core the process may use.
int Hold(const std::vector<int>& tids, const std::vector<int>& cores, bool free) {
    int held = 0;
    for (size_t i = 0; i < tids.size(); ++i) {
        if (tids[i] < 0)
            continue;
        cpu_set_t set;
        CPU_ZERO(&set);
        // Held, the loop runs once, for core i of the list; freed, it adds them all.
        for (size_t c = free ? 0 : i; c < (free ? cores.size() : i + 1); ++c)
            CPU_SET(cores[c], &set);
        if (sched_setaffinity(tids[i], sizeof set, &set) == 0)
            held += free ? 0 : 1;
        else
            Log::System(LogLevel::Warning,
                        fmt::format("GL: rasterizer thread {} could not be held to core {}", i, cores[i]));
    }
    return held;
}
#endif

}  // namespace

int RasterizerThreads::Pin() {
#ifdef __linux__
    const std::vector<int> cores = AllowedCores();
    const std::vector<int> tids = RasterizerTids();
    const bool free = Settings::GetInt("renderPinRasterizer", 1) == 0 || tids.size() > cores.size();
    // With too few cores the threads are left untouched. Freeing by the setting still goes on to
    // Hold, which widens each mask but counts none as held.
    if (tids.empty() || (free && tids.size() > cores.size()))
        return 0;
    return Hold(tids, cores, free);
#else
    return 0;
#endif
}

}  // namespace engine
