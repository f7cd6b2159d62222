/*
 * Loads a table of text values from a file or a local address, and records game events in memory
 * and in a JSON-lines file. SetRemoteConfigSource vets the source and starts the fetch, Poll
 * finishes it from an engine hook on a later frame, and TakeAnswer fills the table and marks it
 * ready. Until then, and after a fetch that was refused, lookups return the caller's default. All
 * of it shares one static State, which ResetForNewRun clears between runs.
 */
#include "platform/analytics/Analytics.h"

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/web/WebRequest.h"

namespace platform::analytics {
namespace {

constexpr const char* kEventsFile = "analytics.jsonl";

struct State {
    std::string source;
    bool sourceIsUrl = false;
    bool initialized = false;
    // Frame on which the fetch began; Poll waits until the frame count is past it.
    int initFrame = 0;
    bool fetching = false;
    bool ready = false;
    std::map<std::string, std::string> values;
    std::shared_ptr<engine::web::WebRequest> request;
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    // Left alone by ResetForNewRun, so Poll is added to the engine once per process and not once
    // per run.
    bool hooked = false;
};

State& S() {
    static State state;
    return state;
}

void Refuse(const std::string& why) {
    engine::Log::System(engine::LogLevel::Warning,
                        "Remote config refused: " + why + "; stored values and defaults apply");
}

// An address is fetched only on this machine.
bool LocalUrl(const std::string& url) {
    for (const char* host : {"http://127.0.0.1", "http://localhost"}) {
        const std::string prefix = host;
        // With a start position of 0, rfind matches only at the very beginning of the text; the
        // comparison is case-sensitive.
        if (url.rfind(prefix, 0) != 0)
            continue;
        // The host has to end here: "localhost:8080" and "localhost/a" match, a longer name such
        // as "localhostile" does not.
        if (url.size() == prefix.size() || url[prefix.size()] == ':' || url[prefix.size()] == '/')
            return true;
    }
    return false;
}

// The answer: a JSON object of texts. Other values are refused key by key.
void TakeAnswer(const std::string& text, const std::string& from) {
    State& s = S();
    // Cleared before the text is looked at, so that a bad answer ends the fetch too and Poll does
    // not take it up again.
    s.fetching = false;
    // The false turns exceptions off: broken JSON comes back as a discarded value, tested on the
    // next line.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Refuse(from + " is not a JSON object");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        // One bad value does not spoil the rest: {"a": "1", "b": 2} stores a, logs a warning for b
        // and still becomes ready.
        if (it.value().is_string()) {
            s.values[it.key()] = it.value().get<std::string>();
        } else {
            engine::Log::System(engine::LogLevel::Warning, "Remote config " + from + ": the value of " +
                                                               it.key() + " is not a text; ignored");
        }
    }
    s.ready = true;
}

void ReadFile() {
    State& s = S();
    std::ifstream in(s.source, std::ios::binary);
    if (!in) {
        s.fetching = false;
        Refuse("cannot read " + s.source);
        return;
    }
    // The size is taken by seeking to the end, so a file over the limit is refused before memory
    // is set aside for it. A failed tellg gives -1, which turns into the largest size_t and is
    // refused the same way.
    in.seekg(0, std::ios::end);
    const auto size = static_cast<size_t>(in.tellg());
    if (size > Analytics::MaxAnswerBytes()) {
        s.fetching = false;
        Refuse(s.source + " is larger than " + std::to_string(Analytics::MaxAnswerBytes()) + " bytes");
        return;
    }
    in.seekg(0);
    std::string text(size, '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    TakeAnswer(text, s.source);
}

// Once per frame: the fetch completes on a frame after the one that started it.
void Poll() {
    State& s = S();
    // Strictly later: a fetch begun on frame 0 ends on frame 1 at the earliest, even for a file
    // that could be read at once.
    if (!s.fetching || engine::Time::FrameCount() <= s.initFrame)
        return;
    if (!s.sourceIsUrl) {
        ReadFile();
        return;
    }
    if (!s.request || !s.request->IsDone())
        return;
    // Taken out of the state, so the finished request is released on return, whether it succeeded
    // or not.
    auto request = std::move(s.request);
    if (!request->Succeeded()) {
        s.fetching = false;
        Refuse(s.source + ": " + request->Error());
        return;
    }
    TakeAnswer(request->Text(), s.source);
}

void HookIntoEngine() {
    State& s = S();
    if (s.hooked)
        return;
    s.hooked = true;
    engine::Engine::AddHook(engine::FramePhase::BeginFrame, [] { Poll(); });
}

// Like the SDK's own start-up, the fetch begins with the process; it completes on a later frame.
void BeginFetch() {
    State& s = S();
    HookIntoEngine();
    s.initFrame = engine::Time::FrameCount();
    s.fetching = true;
    // Values of an earlier source are dropped here, so lookups give defaults again until the new
    // answer is in.
    s.ready = false;
    s.values.clear();
    // Only an address has work to start now; a file is read whole by Poll.
    if (s.sourceIsUrl) {
        engine::web::WebRequest::Limits limits;
        limits.maxBytes = Analytics::MaxAnswerBytes();
        double timeout = engine::Settings::GetNumber("remoteConfig.timeoutSeconds", 10.0);
        // Zero, negative, NaN and anything above 600 fall back to 10 seconds.
        limits.timeoutSeconds = timeout > 0.0 && timeout <= 600.0 ? timeout : 10.0;
        // Connecting may take at most 5 seconds of the total: a timeout of 10 gives 5, a timeout
        // of 3 gives 3.
        limits.connectTimeoutSeconds = std::min(limits.timeoutSeconds, 5.0);
        s.request = engine::web::WebRequest::Get(s.source, limits);
    }
}

void Record(nlohmann::ordered_json event) {
    event["clock"] = engine::Time::TimeSinceStart();
    event["frame"] = engine::Time::FrameCount();
    // Kept in memory first, so the state dump has the event even when there is no data directory
    // or the file cannot be opened.
    S().events.push_back(event);
    const auto& dir = engine::Application::PersistentDataPath();
    if (dir.empty())
        return;
    // Opened in append mode and closed again for each event, so lines already written stay and
    // none waits in a buffer between calls.
    std::ofstream out(dir / kEventsFile, std::ios::app);
    if (out)
        out << event.dump() << '\n';
}

const char* StatusName(Analytics::ProgressionStatus status) {
    switch (status) {
        case Analytics::ProgressionStatus::Start:
            return "start";
        case Analytics::ProgressionStatus::Fail:
            return "fail";
        case Analytics::ProgressionStatus::Complete:
            return "complete";
    }
    return "";
}

}  // namespace

void Analytics::SetRemoteConfigSource(const std::string& fileOrUrl) {
    State& s = S();
    // Cleared up front, so after an empty or refused argument RemoteConfigSource returns "".
    s.source.clear();
    s.sourceIsUrl = false;
    if (fileOrUrl.empty())
        return;
    // Anything containing "://" is treated as an address; all other text is a file path.
    if (fileOrUrl.find("://") != std::string::npos) {
        if (!LocalUrl(fileOrUrl)) {
            Refuse(fileOrUrl + " is not an address on http://127.0.0.1 or http://localhost");
            return;
        }
        s.sourceIsUrl = true;
    }
    s.source = fileOrUrl;
    BeginFetch();
}

const std::string& Analytics::RemoteConfigSource() {
    return S().source;
}

size_t Analytics::MaxAnswerBytes() {
    double n = engine::Settings::GetNumber("remoteConfig.maxBytes", 65536.0);
    // The range is checked before the cast, which also catches NaN: 1000.9 gives 1000, while 0,
    // NaN or 2e9 give 65536.
    return n >= 2.0 && n <= 1e9 ? static_cast<size_t>(n) : 65536u;
}

// Sets a flag only. The fetch does not depend on it and may already be over.
void Analytics::Initialize() {
    S().initialized = true;
}

bool Analytics::IsInitialized() {
    return S().initialized;
}

bool Analytics::IsRemoteConfigsReady() {
    return S().ready;
}

std::string Analytics::GetRemoteConfigsValueAsString(const std::string& key,
                                                     const std::string& defaultValue) {
    const State& s = S();
    if (!s.ready)
        return defaultValue;
    auto it = s.values.find(key);
    return it == s.values.end() ? defaultValue : it->second;
}

void Analytics::NewProgressionEvent(ProgressionStatus status, const std::string& name) {
    Record({{"type", "progression"}, {"status", StatusName(status)}, {"name", name}});
}

void Analytics::NewDesignEvent(const std::string& eventId) {
    Record({{"type", "design"}, {"name", eventId}});
}

nlohmann::ordered_json Analytics::DumpEvents() {
    return S().events;
}

nlohmann::ordered_json Analytics::DumpRemoteConfig() {
    const State& s = S();
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [k, v] : s.values)
        values[k] = v;
    nlohmann::ordered_json j;
    j["ready"] = s.ready;
    j["source"] = s.source;
    j["values"] = values;
    return j;
}

// With fetching off, the hook that stays in the engine does nothing until a new source is set.
// Lines already in the events file are not touched.
void Analytics::ResetForNewRun() {
    State& s = S();
    s.initialized = false;
    s.initFrame = 0;
    s.fetching = false;
    s.ready = false;
    s.values.clear();
    s.request.reset();
    s.events = nlohmann::ordered_json::array();
    s.source.clear();
    s.sourceIsUrl = false;
}

}  // namespace platform::analytics
