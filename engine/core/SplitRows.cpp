/*
 * Splits a range of rows between the calling thread and one lasting helper thread, or runs it
 * whole on the caller. The helper has room for a single job, so each Start needs its Wait before
 * the next Start.
 */
#include "engine/core/SplitRows.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/Settings.h"

#ifdef __linux__
#include <sched.h>
#endif

namespace engine {
namespace {

// Fewer rows than this are not worth waking the helper for.
constexpr int kLeastRows = 16;

// On Linux this counts the cores the thread may run on, not those the machine has. A failed query
// counts as one core.
bool TwoCores() {
#ifdef __linux__
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    return sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) >= 2;
#else
    return std::thread::hardware_concurrency() >= 2;
#endif
}

// One helper thread, made on first use, that works one job at a time.
class Helper {
  public:
    ~Helper() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Set under the lock, so the helper cannot miss it between testing its condition and
            // going to sleep.
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    // Starts work(from, to) on the helper.
    void Start(const std::function<void(int, int)>* work, int from, int to) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { Loop(); });
        // Only the pointer is kept: the function must live until Wait returns.
        m_work = work;
        m_from = from;
        m_to = to;
        m_done = false;
        ++m_job;
        m_wake.notify_all();
    }

    void Wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_finished.wait(lock, [this] { return m_done; });
    }

  private:
    void Loop() {
        long seen = 0;
        std::unique_lock<std::mutex> lock(m_mutex);
        while (true) {
            // Comparing job numbers catches a job posted before this thread first waited: m_job is
            // then 1 and seen is 0.
            m_wake.wait(lock, [&] { return m_stop || m_job != seen; });
            if (m_stop)
                return;
            seen = m_job;
            const std::function<void(int, int)>* work = m_work;
            const int from = m_from, to = m_to;
            // Unlocked while working, so the caller can reach Wait meanwhile.
            lock.unlock();
            (*work)(from, to);
            lock.lock();
            m_done = true;
            m_finished.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake, m_finished;
    std::thread m_thread;
    const std::function<void(int, int)>* m_work = nullptr;
    int m_from = 0, m_to = 0;
    long m_job = 0;
    bool m_done = true, m_stop = false;
};

Helper& TheHelper() {
    static Helper helper;
    return helper;
}

}  // namespace

void SplitRows(int begin, int end, const std::function<void(int from, int to)>& work) {
    static const bool twoCores = TwoCores();
    // 31 rows stay whole; 32 make two parts of 16. The setting is read on each call, the core
    // count once.
    if (end - begin < 2 * kLeastRows || !twoCores || Settings::GetInt("splitPixelWork", 1) == 0) {
        if (end > begin)
            work(begin, end);
        return;
    }
    // For rows 10 to 45 the middle is 27: the helper takes 17 rows, the caller 18.
    const int middle = begin + (end - begin) / 2;
    Helper& helper = TheHelper();
    helper.Start(&work, begin, middle);
    work(middle, end);
    helper.Wait();
}

}  // namespace engine
