#include "engine/core/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

struct LogState {
    bool enabled = true;
    bool echo = true;
    int nextSink = 1;
    std::map<int, Log::Sink> sinks;
};

// Worker threads log too (the baker's, one per recipe): the state is made, read and written under
// this lock, and the sinks run under it, one line at a time. Recursive, since a sink may log or add
// and remove sinks while it runs.
std::recursive_mutex& Lock() {
    static std::recursive_mutex lock;
    return lock;
}

LogState& State() {
    return Runtime::Process<LogState>(Runtime::ProcessSlot::Log);
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the enumerators.
    return "info";
}

}  // namespace

void Log::Info(std::string_view text) {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    if (State().enabled)
        Write(LogLevel::Info, text);
}

void Log::Warning(std::string_view text) {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    if (State().enabled)
        Write(LogLevel::Warning, text);
}

void Log::Error(std::string_view text) {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    if (State().enabled)
        Write(LogLevel::Error, text);
}

void Log::System(LogLevel level, std::string_view text) {
    Write(level, text);
}

void Log::SetEnabled(bool enabled) {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    State().enabled = enabled;
}
bool Log::IsEnabled() {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    return State().enabled;
}
void Log::SetEchoToStderr(bool echo) {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    State().echo = echo;
}

int Log::AddSink(Sink sink) {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    int id = State().nextSink++;
    State().sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    State().sinks.erase(id);
}

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    LogState& state = State();
    if (state.echo) {
        std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
    // Copy: a sink may add or remove sinks while it runs.
    auto sinks = state.sinks;
    for (auto& [id, sink] : sinks)
        sink(level, text);
}

LogCapture::LogCapture() {
    // The sink holds this object's address, which is why LogCapture cannot be copied. The text is
    // copied because the view may not outlive the call.
    m_sink = Log::AddSink([this](LogLevel level, std::string_view text) {
        m_lines.push_back(Line{level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    // Without this, the next log line would be written into a destroyed object.
    Log::RemoveSink(m_sink);
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const Line& line : m_lines)
        n += line.level == level ? 1 : 0;
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const Line& line : m_lines) {
        if (line.text.find(fragment) != std::string::npos)
            return true;
    }
    return false;
}

}  // namespace engine
