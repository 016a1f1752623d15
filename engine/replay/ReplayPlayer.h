#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/replay/ReplayFile.h"

#include <cstdint>
#include <string>

namespace engine {

class ReplayDateSource;
class ReplayHost;
class World;

// Plays a replay file back into a world: before each frame it reports the frame's device events
// and hands the host's answers to the replay host, gives the frame's recorded length, and after
// the frame compares the state digest where the recording took one. The first difference is kept
// with its frame number; the game goes on so the run still ends where the recording ended.
class ReplayPlayer : public FrameSystem {
public:
    // Installs the replay host and date source (before the scenes are built) and the player.
    static ReplayPlayer& Install(World& world, ReplayFile file);

    bool Finished() const { return next >= file.FrameCount(); }
    // Reports the next frame's events and answers; returns its real length.
    double BeginFrame(World& world);
    void AfterLateUpdate(World& world) override;
    // Compares the final digest and collects what the host and date saw. True when all matched.
    bool Finish(World& world);

    std::size_t frameCount() const { return file.FrameCount(); }
    bool complete() const { return file.complete; }
    // Empty while the replay follows its recording.
    const std::string& problem() const { return firstProblem; }

private:
    explicit ReplayPlayer(ReplayFile file) : file(std::move(file)) {}
    void Diverged(const std::string& what);

    ReplayFile file;
    ReplayHost* host = nullptr;
    ReplayDateSource* dates = nullptr;
    std::size_t next = 0; // the frame BeginFrame reports next
    ReplayFrame playing;  // the frame being played, read from the file as it comes
    std::string firstProblem;
};

} // namespace engine
