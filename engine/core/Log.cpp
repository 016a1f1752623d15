/*
 * Sends log lines to one process-wide sink, or to stderr when the sink is empty. Info and Error go
 * through Write, which applies the info switch first. LogCapture installs a sink that stores lines
 * and puts the old one back when it ends, so nested captures must end in the reverse of the order
 * they began.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
// Built on first use, so logging from another file's static initialiser finds a constructed sink.
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
bool& InfoEnabled() {
    static bool enabled = true;
    return enabled;
}
} // namespace

void Log::Info(std::string_view text) { Write(LogLevel::info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    if (level == LogLevel::info && !InfoEnabled()) return;
    if (auto& sink = CurrentSink()) {
        sink(level, text);
        return;
    }
    // The precision bounds the read, since a string_view need not end in a null character.
    std::fprintf(stderr, "%s %.*s\n", level == LogLevel::error ? "[error]" : "[info] ",
                 static_cast<int>(text.size()), text.data());
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::SetInfoEnabled(bool enabled) { InfoEnabled() = enabled; }

LogCapture::LogCapture() {
    previous = Log::SetSink([this](LogLevel level, std::string_view text) {
        // Copied, as the view may point to text that ends with the call.
        lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous)); }

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& line : lines)
        if (line.text == text) return true;
    return false;
}

bool LogCapture::ContainsError(std::string_view text) const {
    for (const auto& line : lines)
        if (line.level == LogLevel::error && line.text == text) return true;
    return false;
}

bool LogCapture::AnyContaining(std::string_view fragment) const {
    for (const auto& line : lines)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::CountErrors() const {
    int count = 0;
    for (const auto& line : lines) count += line.level == LogLevel::error ? 1 : 0;
    return count;
}

} // namespace engine
