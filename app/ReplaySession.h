#pragma once

#include "app/AppOptions.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class ReplayFile;
class ReplayPlayer;
class ReplayRecorder;
class World;
} // namespace engine

namespace app {

// --record FILE and --replay FILE around one run of the game. Recording writes the command line,
// the settings file as it is at the start and then what comes from outside frame by frame. A
// replay reads such a file, takes its command line (without the options that name files), starts
// from its settings in a data folder of its own and plays the frames back headless.
class ReplaySession {
public:
    ReplaySession();
    ~ReplaySession();

    // Called with the parsed options. For a replay the options become the recorded ones. False
    // (the reason logged) when the run must not start.
    bool Prepare(AppOptions& options, int argc, char** argv);
    // Game's hook before the scenes are built.
    void Install(engine::World& world);
    // False when a recording was asked for and its file could not be opened.
    bool Ready() const { return !recording || recorder; }

    bool replaying() const { return player != nullptr; }
    // The replay's frames for the frame loop: each recorded frame's outside input is handed to the
    // world and its length returned; none once every recorded frame was played.
    std::function<std::optional<double>()> FrameLengths(engine::World& world);
    // After the run, before the settings are saved: the end line, or the replay's verdict. Returns
    // the exit status this adds (0 when all is well).
    int Finish(engine::World& world);

private:
    bool LoadReplay(AppOptions& options);

    bool recording = false;
    std::filesystem::path recordFile;
    std::vector<std::string> args;
    std::optional<std::string> startSettings;
    std::unique_ptr<engine::ReplayFile> replayFile; // handed to the player at Install
    engine::ReplayRecorder* recorder = nullptr;
    engine::ReplayPlayer* player = nullptr;
};

} // namespace app
