/*
 * Wraps one run of the game in a recording or a replay. Prepare comes first and settles the
 * options: for a recording it keeps the command line and the settings text, for a replay it goes
 * through LoadReplay, which parses the file and swaps in the recorded options. Install then
 * creates the recorder or player inside the world from that kept state, so it must follow Prepare.
 * FrameLengths and Finish work through the pointers Install left, and Finish turns the outcome
 * into an exit status.
 */
#include "app/ReplaySession.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/BoundedJson.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/replay/ReplayRecorder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#ifndef TARVIK_VERSION
#define TARVIK_VERSION "dev"
#endif

namespace app {

namespace {

constexpr const char* gameVersion = TARVIK_VERSION;
const char* const settingsName = "settings.json";

// Options that name files the recorded run wrote or read: a replay must neither overwrite the
// recorded run's outputs nor feed its inputs twice (what they delivered is in the recording).
bool NamesAFile(const std::string& name) {
    for (const char* option :
         {"--record", "--replay", "--data-dir", "--screenshot", "--host-log", "--analytics", "--host-inject"})
        if (name == option) return true;
    return false;
}

std::vector<std::string> ReplayArgs(const std::vector<std::string>& recorded) {
    std::vector<std::string> kept;
    for (size_t i = 0; i < recorded.size(); ++i) {
        const std::string& arg = recorded[i];
        // Without an '=' find gives npos and substr keeps the whole argument, so name equals arg
        // just for the two-part form. "--record=a" loses one element, "--record", "a" loses two.
        const std::string name = arg.substr(0, arg.find('='));
        if (NamesAFile(name)) {
            if (name == arg) ++i; // "--opt VALUE": the value goes too
            continue;
        }
        if (arg == "--headless") continue;
        kept.push_back(arg);
    }
    // Dropped above and added once here, so the flag appears exactly once. LoadReplay therefore
    // looks in the recorded list, not this one, to tell whether the run had a window.
    kept.push_back("--headless");
    return kept;
}

// The settings file as the recorded run will find it: none when there is no regular file of a
// readable size there (the game then starts from defaults too).
std::optional<std::string> ReadSettings(const std::filesystem::path& file) {
    std::string text;
    if (engine::BoundedFile::Read(file, engine::BoundedJson::maxBytes, text).outcome != engine::BoundedFile::Outcome::read)
        return std::nullopt;
    return text;
}

std::filesystem::path NewTemporaryFolder() {
    // mkdtemp replaces the six X's in place and creates the folder, so the string must be writable
    // and afterwards holds the real name. An empty path reports failure to LoadReplay.
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-replay-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

} // namespace

// Defined here, where ReplayFile is a complete type; the header just forward-declares it, and the
// unique_ptr member needs the full type to destroy it.
ReplaySession::ReplaySession() = default;
ReplaySession::~ReplaySession() = default;

bool ReplaySession::Prepare(AppOptions& options, int argc, char** argv) {
    if (!options.replay.empty()) {
        if (!options.record.empty()) {
            engine::Log::Error("--record and --replay cannot be used together");
            return false;
        }
        return LoadReplay(options);
    }
    if (options.record.empty()) return true;
    recording = true;
    recordFile = options.record;
    // The program name is left out, so argc must be at least 1; LoadReplay puts a name of its own
    // in front when it parses the list again.
    args.assign(argv + 1, argv + argc);
    startSettings = ReadSettings(options.dataDir / settingsName);
    return true;
}

bool ReplaySession::LoadReplay(AppOptions& options) {
    // A copy, since options is overwritten at the end and the path is still needed for messages
    // and for the new options.
    const std::filesystem::path file = options.replay;
    std::error_code error;
    std::string text;
    const engine::BoundedFile::Result read = engine::BoundedFile::Read(file, engine::ReplayFile::maxFileBytes, text);
    if (read.outcome != engine::BoundedFile::Outcome::read) {
        engine::Log::Error("Cannot read the replay file " + file.string() + ": " + read.reason);
        return false;
    }
    replayFile = std::make_unique<engine::ReplayFile>();
    std::string why;
    if (!engine::ReplayFile::Parse(std::move(text), gameVersion, *replayFile, why)) {
        engine::Log::Error("Cannot replay " + file.string() + ": " + why);
        return false;
    }

    // The recorded command line, parsed as it was then, headless.
    std::vector<std::string> replayArgs = ReplayArgs(replayFile->args);
    // These pointers lead into the strings of replayArgs, which must stay alive and unchanged
    // until parsing is over. The first entry points to a literal and must not be written to.
    std::vector<char*> argv{const_cast<char*>("tarvik")};
    for (std::string& arg : replayArgs) argv.push_back(arg.data());
    AppOptions recorded;
    // A value from ParseOptions is an exit code, meaning that no run should follow; for a recorded
    // command line that counts as a failure.
    if (ParseOptions(static_cast<int>(argv.size()), argv.data(), recorded)) {
        engine::Log::Error("Cannot replay " + file.string() +
                           ": its command line is not understood by this game");
        return false;
    }

    // A data folder of its own, holding the settings file exactly as the recorded run found it.
    std::filesystem::path dataDir = options.dataDirGiven ? options.dataDir : NewTemporaryFolder();
    if (dataDir.empty()) {
        engine::Log::Error("No temporary folder for the replay's settings");
        return false;
    }
    std::filesystem::create_directories(dataDir, error);
    if (std::filesystem::exists(dataDir / settingsName)) {
        engine::Log::Error("The replay starts from its own settings; " + (dataDir / settingsName).string() +
                           " exists already and is left alone: give an empty --data-dir");
        return false;
    }
    // When the recording holds no settings, no file is written and the replay starts from
    // defaults, as the recorded run did.
    if (replayFile->settings) {
        std::ofstream out(dataDir / settingsName, std::ios::binary);
        out << *replayFile->settings;
        // Flushing brings out a write error that would otherwise stay hidden in the stream's
        // buffer until it closes.
        if (!out.flush()) {
            engine::Log::Error("Cannot write the replay's settings to " + dataDir.string());
            return false;
        }
    }
    if (!replayFile->complete)
        engine::Log::Error("The replay file " + file.string() + " ends after " +
                           std::to_string(replayFile->FrameCount()) +
                           " frames without its end line: the recorded run did not finish (it crashed or was "
                           "killed); replaying the frames it holds");
    engine::Log::Info("Replaying " + std::to_string(replayFile->FrameCount()) + " frames; settings in " +
                      dataDir.string());
    // The host's windows (ads, dialogs) take touches in a window: a replay of a window run keeps
    // that host, unseen, so the same touches reach the game.
    recorded.replayOfWindow =
        std::find(replayFile->args.begin(), replayFile->args.end(), "--headless") == replayFile->args.end();
    // ReplayArgs removed the options behind these fields, so they are filled in again before the
    // recorded options replace the caller's. Other options given beside --replay do not survive
    // this.
    recorded.dataDir = dataDir;
    recorded.dataDirGiven = true;
    recorded.replay = file;
    options = recorded;
    return true;
}

void ReplaySession::Install(engine::World& world) {
    if (recording)
        recorder = engine::ReplayRecorder::Install(world, recordFile, gameVersion, args, startSettings);
    // The player takes over the contents, so replayFile is spent from here on and replaying()
    // turns true.
    if (replayFile) player = &engine::ReplayPlayer::Install(world, std::move(*replayFile));
    replayFile.reset();
}

std::function<std::optional<double>()> ReplaySession::FrameLengths(engine::World& world) {
    // The function keeps this session and the world by reference, so both must outlive it. It uses
    // player unchecked: call it after Install, and just when replaying() is true.
    return [this, &world]() -> std::optional<double> {
        if (player->Finished()) return std::nullopt;
        return player->BeginFrame(world);
    };
}

int ReplaySession::Finish(engine::World& world) {
    // Status 1 means the recording could not be finished, 3 that the replay diverged. A run that
    // neither records nor replays adds 0.
    if (recorder) return recorder->Finish(world) ? 0 : 1;
    if (!player) return 0;
    if (!player->Finish(world)) {
        engine::Log::Error("The replay parted from its recording: " + player->problem());
        return 3;
    }
    engine::Log::Info("Replay matched its recording over " + std::to_string(player->frameCount()) +
                      " frames" + (player->complete() ? "" : " (all it holds: the recording was cut off)"));
    return 0;
}

} // namespace app
