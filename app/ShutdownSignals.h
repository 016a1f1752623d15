#pragma once

namespace app {

// SIGINT, SIGTERM and SIGHUP ask the game to stop at the end of the current frame, so it saves and
// prints its summary like any other exit. A second one, of any of the three kinds, ends the process at once.
class ShutdownSignals {
public:
    static void Install();
    // The signal received, or 0.
    static int Received();
    // "SIGTERM" and the like, for the log line.
    static const char* Name(int signal);
};

} // namespace app
