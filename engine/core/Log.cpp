/*
 * Filters log lines by level and passes the rest to one process-wide sink, or to stderr while that
 * sink is empty. The sink and both switches are function-local statics, so each is ready at its
 * first use, even during static initialisation. A LogCapture installs its own sink, stores each
 * line with an expected flag that the queries set, and replays unflagged errors to the sink it
 * replaced.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
bool& InfoEnabled() {
    static bool enabled = true;
    return enabled;
}
bool& DetailOn() {
    static bool enabled = false;
    return enabled;
}
const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::error: return "[error]";
    case LogLevel::detail: return "[detail]";
    case LogLevel::info: break;
    }
    return "[info] ";
}
} // namespace

void Log::Info(std::string_view text) { Write(LogLevel::info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::error, text); }
void Log::Detail(std::string_view text) { Write(LogLevel::detail, text); }

void Log::Write(LogLevel level, std::string_view text) {
    if (level == LogLevel::info && !InfoEnabled()) return;
    if (level == LogLevel::detail && !DetailOn()) return;
    if (auto& sink = CurrentSink()) {
        sink(level, text);
        return;
    }
    // The length is passed along because a string_view need not end in a null character.
    std::fprintf(stderr, "%s %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::SetInfoEnabled(bool enabled) { InfoEnabled() = enabled; }
void Log::SetDetailEnabled(bool enabled) { DetailOn() = enabled; }
bool Log::DetailEnabled() { return DetailOn(); }

LogCapture::LogCapture() : detailWas(Log::DetailEnabled()) {
    Log::SetDetailEnabled(true); // what a test looks at, whatever the terminal would print
    // The lambda holds `this`, so the sink has to be taken out again before the members die.
    previous = Log::SetSink([this](LogLevel level, std::string_view text) {
        lines.push_back({level, std::string(text)});
        expected.push_back(level != LogLevel::error);
    });
}

LogCapture::~LogCapture() {
    Log::SetDetailEnabled(detailWas);
    Log::SetSink(std::move(previous));
    // Runs after the previous sink is back, since Write would otherwise append to the very lines
    // being replayed.
    HandOnUnexpectedErrors();
}

void LogCapture::HandOnUnexpectedErrors() {
    for (size_t i = 0; i < lines.size(); ++i)
        if (!expected[i]) Log::Write(lines[i].level, lines[i].text);
}

void LogCapture::Clear() {
    // With its own sink still in place, each replayed error would add another unexpected one and
    // the loop would not end.
    Log::Sink own = Log::SetSink(previous);
    HandOnUnexpectedErrors();
    previous = Log::SetSink(std::move(own));
    lines.clear();
    expected.clear();
}

const std::vector<LogLine>& LogCapture::Lines() const {
    // Handing out the whole list counts as looking at every line so far; errors written later
    // start unexpected again.
    expected.assign(lines.size(), true);
    return lines;
}

bool LogCapture::Contains(std::string_view text) const {
    bool found = false;
    // No early exit: repeats of the same line must all be marked, or the rest would be handed on.
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].text == text) found = expected[i] = true;
    return found;
}

bool LogCapture::ContainsError(std::string_view text) const { return AcceptError(text) > 0; }

int LogCapture::AcceptError(std::string_view text) const {
    int count = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].level == LogLevel::error && lines[i].text == text) {
            expected[i] = true;
            ++count;
        }
    return count;
}

bool LogCapture::AnyContaining(std::string_view fragment) const {
    bool found = false;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].text.find(fragment) != std::string::npos) found = expected[i] = true;
    return found;
}

int LogCapture::CountErrors() const {
    int count = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].level == LogLevel::error) {
            expected[i] = true;
            ++count;
        }
    return count;
}

} // namespace engine
