#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The platform log. Game diagnostics go through Info/Warning/Error and obey the global switch (the boot
// turns it off for the run). Engine-level trouble (a damaged store, a missing device) goes through
// System, which is always written. Sinks see every line that is written; tests capture with LogCapture.
class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void System(LogLevel level, std::string_view text);

    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    // Lines also go to standard error unless this is off (tests and tools turn it off).
    static void SetEchoToStderr(bool echo);

    static int AddSink(Sink sink);
    static void RemoveSink(int id);

  private:
    static void Write(LogLevel level, std::string_view text);
};

// Collects every line written while it lives.
class LogCapture {
  public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return m_lines; }
    int Count(LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    void Clear() { m_lines.clear(); }

  private:
    std::vector<Line> m_lines;
    int m_sink = -1;
};

}  // namespace engine
