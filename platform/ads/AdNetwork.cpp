/*
 * Keeps a time-ordered queue of ad events and a second queue of main-loop actions, and serves both
 * from Pump. Post and RunOnMainLoop fill them under one mutex. When an event is due, Pump sets a
 * working flag, wakes the worker and sleeps until the worker has run what is due and cleared the
 * flag, so events and main-loop code take turns instead of overlapping. Restart starts the worker
 * and sets the clock; with no worker running, Pump delivers the events on its own thread.
 */
#include "platform/ads/AdNetwork.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"

namespace platform::ads {
namespace {

// A number setting in [min, max]; anything else is refused with its reason and the default kept.
double NumberSetting(const char* key, double fallback, double min, double max) {
    if (!engine::Settings::Has(key))
        return fallback;
    std::string text = engine::Settings::GetString(key);
    double value = 0.0;
    try {
        size_t used = 0;
        value = std::stod(text, &used);
        // stod stops at the first character it can't use, so "5s" would pass as 5 without this
        // length check. The throw joins stod's own errors, for empty or too large text, in the
        // catch below.
        if (used != text.size())
            throw std::invalid_argument(text);
    } catch (...) {
        engine::Log::System(engine::LogLevel::Warning, std::string("Setting ") + key + " '" + text +
                                                           "' is not a number; using the default");
        return fallback;
    }
    // stod also accepts "nan" and "inf", and a nan would slip through both comparisons, hence the
    // separate finite test.
    if (!std::isfinite(value) || value < min || value > max) {
        engine::Log::System(engine::LogLevel::Warning, std::string("Setting ") + key + " '" + text +
                                                           "' is out of range; using the default");
        return fallback;
    }
    return value;
}

}  // namespace

NetworkSettings NetworkSettings::FromAppSettings() {
    NetworkSettings s;
    s.loadLatency = NumberSetting("ads.loadLatency", s.loadLatency, 0.0, 3600.0);
    s.rewardedSeconds = NumberSetting("ads.rewardedSeconds", s.rewardedSeconds, 0.1, 3600.0);
    s.autoCloseSeconds = NumberSetting("ads.autoCloseSeconds", s.autoCloseSeconds, 0.0, 3600.0);
    // Read as a number: 1 turns it on, and so would 0.5, while a word such as "true" is refused
    // with a warning and leaves it off.
    s.autoClose = NumberSetting("ads.autoClose", 0.0, 0.0, 1.0) != 0.0;

    const std::string fill = engine::Settings::GetString("ads.fill", "always");
    if (fill == "always") {
        s.fill = Fill::Always;
    } else if (fill == "never") {
        s.fill = Fill::Never;
    } else if (fill.rfind("every:", 0) == 0) {
        int n = 0;
        try {
            size_t used = 0;
            n = std::stoi(fill.substr(6), &used);
            // "every:3" leaves "3" after the six-character prefix and gives n = 3. "every:3x"
            // converts one character of two, so n drops to 0 and is refused below.
            if (used != fill.size() - 6)
                n = 0;
        } catch (...) {
            n = 0;
        }
        if (n >= 1) {
            s.fill = Fill::EveryNth;
            s.fillEvery = n;
        } else {
            engine::Log::System(engine::LogLevel::Warning,
                                "Setting ads.fill '" + fill + "' needs every:N with N >= 1; ads always fill");
        }
    } else {
        engine::Log::System(
            engine::LogLevel::Warning,
            "Setting ads.fill '" + fill + "' is not always, never or every:N; ads always fill");
    }

    const std::string outcome = engine::Settings::GetString("ads.rewardedOutcome", "watch");
    if (outcome == "watch") {
        s.rewardedOutcome = RewardedOutcome::Watch;
    } else if (outcome == "closeEarly") {
        s.rewardedOutcome = RewardedOutcome::CloseEarly;
    } else if (outcome == "failToShow") {
        s.rewardedOutcome = RewardedOutcome::FailToShow;
    } else {
        engine::Log::System(engine::LogLevel::Warning,
                            "Setting ads.rewardedOutcome '" + outcome +
                                "' is not watch, closeEarly or failToShow; videos are watched to the end");
    }
    return s;
}

void NetworkSettings::Declare() {
    using engine::SettingRule;
    // The ads number ranges repeat those in FromAppSettings. Change both together, or a value
    // could pass one check and fail the other.
    engine::Settings::Declare("ads.loadLatency", {SettingRule::Kind::Number, 0.0, 3600.0, {}});
    engine::Settings::Declare("ads.rewardedSeconds", {SettingRule::Kind::Number, 0.1, 3600.0, {}});
    engine::Settings::Declare("ads.autoCloseSeconds", {SettingRule::Kind::Number, 0.0, 3600.0, {}});
    engine::Settings::Declare("ads.autoClose", {SettingRule::Kind::Switch, 0.0, 1.0, {}});
    engine::Settings::Declare("ads.fill", {SettingRule::Kind::Text, 0.0, 0.0, {}});
    engine::Settings::Declare("ads.rewardedOutcome", {SettingRule::Kind::Text, 0.0, 0.0, {}});
    engine::Settings::Declare("remoteConfig.maxBytes", {SettingRule::Kind::Integer, 2.0, 1e9, {}});
    engine::Settings::Declare("remoteConfig.timeoutSeconds", {SettingRule::Kind::Number, 0.1, 600.0, {}});
}

AdNetwork& AdNetwork::Get() {
    static AdNetwork network;
    return network;
}

AdNetwork::~AdNetwork() {
    // Destroying a std::thread that is still joinable would end the program.
    StopWorker();
}

void AdNetwork::StopWorker() {
    if (!m_worker.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the lock, so the worker can't miss it between testing its wait condition and
        // going to sleep.
        m_stop = true;
    }
    m_wake.notify_all();
    // Joined only after the lock is released, because the worker needs the mutex to wake, see the
    // flag and return.
    m_worker.join();
}

void AdNetwork::Restart(const NetworkSettings& settings, bool threaded) {
    // The old worker must be gone before the state is cleared, and before m_worker is assigned
    // again, which a joinable thread does not allow. It also has to precede the lock, which the
    // ending worker takes.
    StopWorker();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_settings = settings;
    m_events = {};
    m_mainLoop.clear();
    m_seq = 0;
    m_now = engine::Time::RealtimeSinceStartup();
    m_target = m_now;
    m_working = false;
    m_stop = false;
    m_requests = 0;
    m_threaded = threaded;
    m_delivered = 0;
    if (threaded)
        m_worker = std::thread([this] { WorkerLoop(); });
}

void AdNetwork::Post(double delay, Event event) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Delays count from the last Pump, not from the moment of the call: with m_now at 12.0, a
    // delay of 1.0 is due at 13.0. A negative delay counts as 0, and the sequence number keeps
    // events of equal time in posting order.
    m_events.push(Timed{m_now + std::max(0.0, delay), m_seq++, std::move(event)});
}

void AdNetwork::RunOnMainLoop(Event action) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mainLoop.push_back(std::move(action));
}

bool AdNetwork::NextRequestFills() {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_requests;
    switch (m_settings.fill) {
        case NetworkSettings::Fill::Always:
            return true;
        case NetworkSettings::Fill::Never:
            return false;
        case NetworkSettings::Fill::EveryNth:
            // With fillEvery = 3, requests 1 and 2 fail and request 3 fills. The parser accepts
            // only N >= 1, so the divisor is never 0 for settings it has read.
            return m_requests % m_settings.fillEvery == 0;
    }
    return true;
}

bool AdNetwork::EventDue() const {
    // A frame clock summed from 1/60 s steps lands a hair short of round times: allow for that.
    return !m_events.empty() && m_events.top().due <= m_target + 1e-9;
}

void AdNetwork::DeliverDue(std::unique_lock<std::mutex>& lock) {
    while (EventDue()) {
        // top() gives only const access, but moving the callback out is sound: the queue orders by
        // due and seq, which stay untouched, and the entry is popped at once.
        Event event = std::move(const_cast<Timed&>(m_events.top()).event);
        m_events.pop();
        m_deliveryThread = std::this_thread::get_id();
        // The event runs unlocked because it may call Post or RunOnMainLoop, which take the same
        // mutex. An event posted with delay 0 is due already, so this loop delivers it in the same
        // Pump.
        lock.unlock();
        event();
        ++m_delivered;
        lock.lock();
    }
}

void AdNetwork::WorkerLoop() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (true) {
        // The wait gives up the mutex while asleep, and the condition filters out wake-ups with
        // nothing to do.
        m_wake.wait(lock, [this] { return m_stop || m_working; });
        if (m_stop)
            return;
        DeliverDue(lock);
        m_working = false;
        m_idle.notify_all();
    }
}

void AdNetwork::Pump(double now) {
    std::vector<Event> actions;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_now = now;
        m_target = now;
        // The worker is woken only when an event is due: most frames have none, and a wake-up and
        // hand-back per frame would cost more than the frame's game logic.
        if (EventDue()) {
            if (m_threaded && m_worker.joinable()) {
                m_working = true;
                m_wake.notify_all();
                // Waiting releases the mutex so the worker can take it. The main loop stays
                // blocked until the events have run, so a handler must not wait for the main loop
                // in turn.
                m_idle.wait(lock, [this] { return !m_working; });
            } else {
                DeliverDue(lock);
            }
        }
        // Swapped after delivery, so actions queued by this frame's events run in this Pump. They
        // run outside the lock and may queue more, which waits for the next Pump.
        actions.swap(m_mainLoop);
    }
    for (Event& action : actions)
        action();
}

}  // namespace platform::ads
