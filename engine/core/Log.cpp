/*
 * Routes each entry to one process-wide destination: Write hands it to the installed sink, or
 * prints it to standard error when none is set. LogCapture swaps in its own sink and puts the
 * previous one back, so nested captures must end in reverse order of creation.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
}  // namespace

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    if (auto& sink = CurrentSink()) {
        sink(level, message);
        return;
    }
    const char* prefix = level == LogLevel::Warning ? "warning: "
                         : level == LogLevel::Error ? "error: "
                                                    : "";
    // A string_view need not end in a null character, so its length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture() {
    // The sink holds `this`, so the object must stay at its address until the destructor removes
    // it.
    previous = Log::SetSink([this](LogLevel level, std::string_view text) {
        lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous));
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

int LogCapture::Count(std::string_view text) const {
    int count = 0;
    for (const auto& line : lines) {
        // Counts lines, not occurrences; an empty text matches each line.
        if (line.text.find(text) != std::string::npos) ++count;
    }
    return count;
}

}  // namespace engine
