#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace platform::analytics {

// The analytics service as a desktop stand-in: progression and design events are appended as JSON
// lines to analytics.jsonl in the data directory (and kept for the state dump); remote values come
// once per process from the source the command line names (--remote-config FILE|URL, a URL only on
// 127.0.0.1 or localhost). As with the SDK, the fetch starts with the process (when the source is
// set) and the values are ready only once it completed, on a later frame. Without a source there
// are no remote values: nothing leaves the machine.
class Analytics {
  public:
    enum class ProgressionStatus { Start, Fail, Complete };

    // The remote values' source ("" for none), and the start of its fetch; refused sources are
    // logged and give none.
    static void SetRemoteConfigSource(const std::string& fileOrUrl);
    static const std::string& RemoteConfigSource();

    // The game's start call of the service.
    static void Initialize();
    static bool IsInitialized();

    static bool IsRemoteConfigsReady();
    // The remote text of key, or defaultValue when it is absent or not ready.
    static std::string GetRemoteConfigsValueAsString(const std::string& key, const std::string& defaultValue);

    static void NewProgressionEvent(ProgressionStatus status, const std::string& name);
    static void NewDesignEvent(const std::string& eventId);

    // State dump sections: the events of this run, and the remote values.
    static nlohmann::ordered_json DumpEvents();
    static nlohmann::ordered_json DumpRemoteConfig();

    // Limits of the fetch: the answer's size and time (settings remoteConfig.maxBytes and
    // remoteConfig.timeoutSeconds).
    static size_t MaxAnswerBytes();

    // Forgets everything of the run, the source too.
    static void ResetForNewRun();
};

}  // namespace platform::analytics
