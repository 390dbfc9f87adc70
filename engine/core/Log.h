// The engine log: one line per entry on standard error, the message unchanged; warnings and errors
// carry a "warning: " / "error: " prefix. Tests replace the output with a sink to read the lines.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Replaces the output; an empty sink restores standard error. Returns the previous sink.
    static Sink SetSink(Sink sink);
};

// Collects log lines for the lifetime of the object; restores the previous sink when destroyed.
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

    const std::vector<Line>& Lines() const { return lines; }
    bool Contains(std::string_view text) const;
    // Count of lines that contain `text`.
    int Count(std::string_view text) const;
    void Clear() { lines.clear(); }

  private:
    std::vector<Line> lines;
    Log::Sink previous;
};

}  // namespace engine
