#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// detail: lines for whoever looks into the game's workings (a colour switch, a vibration pulse);
// dropped unless switched on (the desktop's --verbose), so a player's terminal or console stays clean.
enum class LogLevel { info, error, detail };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine's log. Lines go to stderr unless a capture is active; tests
// capture them to assert the exact messages the game writes.
class Log {
public:
    static void Info(std::string_view text);
    static void Error(std::string_view text);
    static void Detail(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Replaces the output; returns the previous sink. An empty sink restores stderr.
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static Sink SetSink(Sink sink);
    // When false, info lines are dropped before they reach the sink (errors always pass).
    static void SetInfoEnabled(bool enabled);
    // When false (the default), detail lines are dropped; a LogCapture sees them while it lives.
    static void SetDetailEnabled(bool enabled);
    static bool DetailEnabled();
};

// Collects every line written while it lives, then restores the previous sink.
// An error line counts as expected once the test has looked for it (ContainsError,
// Contains, AnyContaining, AcceptError) or at all the errors (CountErrors, Lines);
// the others are handed on to the previous sink when the capture ends or is
// cleared, so a test that did not look for an error cannot hide it.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const;
    bool Contains(std::string_view text) const;          // any level, exact line
    bool ContainsError(std::string_view text) const;     // error level, exact line
    bool AnyContaining(std::string_view fragment) const; // any line holding the fragment
    int CountErrors() const;
    // Marks the error lines equal to `text` written so far as expected, none being fine too;
    // answers how many there were.
    int AcceptError(std::string_view text) const;
    void Clear();

private:
    void HandOnUnexpectedErrors();

    std::vector<LogLine> lines;
    mutable std::vector<bool> expected; // one per line
    Log::Sink previous;
    bool detailWas = false;
};

} // namespace engine
