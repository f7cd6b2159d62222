#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <string>
#include <thread>
#include <vector>

namespace platform::ads {

// How the test network answers, read from the application settings ("ads.*", see README).
struct NetworkSettings {
    enum class Fill { Always, Never, EveryNth };
    enum class RewardedOutcome { Watch, CloseEarly, FailToShow };

    double loadLatency = 1.0;  // seconds from a load to its loaded / failed event
    Fill fill = Fill::Always;
    int fillEvery = 1;  // with EveryNth: request n fills when n is a multiple of this
    RewardedOutcome rewardedOutcome = RewardedOutcome::Watch;
    double rewardedSeconds = 5.0;   // length of the rewarded video's countdown
    double autoCloseSeconds = 2.0;  // a full-screen ad closes itself this long after it may be closed
    bool autoClose = false;  // "ads.autoClose": on in headless runs, so bots never wait on a close button

    // Reads the settings; a bad value is refused with a logged reason and its default kept.
    static NetworkSettings FromAppSettings();
    // Makes the "ads.*" settings known to the command line's checks, with their ranges.
    static void Declare();
};

// The test ad network behind the SDK calls: a worker thread that delivers ad events at their time
// (as a real SDK reports them off the main loop), and the SDK's main-loop queue. Its clock is the
// real time since start, which headless runs advance by the fixed frame time, so runs repeat exactly:
// at the start of each frame the main loop lets the worker deliver every event due by then and waits
// for it. Nothing here opens a network connection.
class AdNetwork {
  public:
    using Event = std::function<void()>;

    static AdNetwork& Get();

    // Fresh state for a run (settings read again, queues emptied). threaded = false delivers the
    // events on the main loop (builds without threads).
    void Restart(const NetworkSettings& settings, bool threaded = true);
    const NetworkSettings& Settings() const { return m_settings; }

    double Now() const { return m_now; }
    // Main loop: the clock moves to now; every event due by then is delivered (by the worker) before
    // this returns; then the main-loop queue runs.
    void Pump(double now);

    // An event for the worker to deliver `delay` seconds from now (in order of time, then of posting).
    void Post(double delay, Event event);
    // The SDK's main-loop queue: runs at the next Pump on the main loop. Any thread may call it.
    void RunOnMainLoop(Event action);

    // Whether the next load of an ad fills, by the fill setting (counts requests).
    bool NextRequestFills();

    // The thread events were delivered on most recently (tests prove the hand-off with it).
    std::thread::id DeliveryThread() const { return m_deliveryThread; }
    int DeliveredCount() const { return m_delivered.load(); }

    ~AdNetwork();

  private:
    AdNetwork() = default;
    struct Timed {
        double due;
        uint64_t seq;
        Event event;
        bool operator>(const Timed& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    void StopWorker();
    void WorkerLoop();
    // Whether the earliest event is due by the target (under the lock).
    bool EventDue() const;
    // Delivers due events on the calling thread; the lock is held only to take them off the queue.
    void DeliverDue(std::unique_lock<std::mutex>& lock);

    NetworkSettings m_settings;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::priority_queue<Timed, std::vector<Timed>, std::greater<Timed>> m_events;
    std::vector<Event> m_mainLoop;
    uint64_t m_seq = 0;
    double m_now = 0.0;     // main loop's clock (written under the lock)
    double m_target = 0.0;  // the worker delivers events due by this
    bool m_working = false;
    bool m_stop = false;
    bool m_threaded = true;
    int m_requests = 0;
    std::thread m_worker;
    std::thread::id m_deliveryThread;
    std::atomic<int> m_delivered{0};
};

}  // namespace platform::ads
