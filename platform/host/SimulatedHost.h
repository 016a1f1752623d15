#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/host/HostBridge.h"
#include "platform/host/HostInjections.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/JsonLinesFile.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Stands where the phone's host app would: answers the readiness and channel
// queries, shows what the codes ask for and answers rewarded videos with the
// host's JSON text through Deliver, as a real host does.
//
// In a window the ads are overlays (HostOverlay): a video counts down and
// answers {"type":7,"msg":"1"} when watched to the end, {"type":7,"msg":"0"}
// when closed early; an interstitial closes itself; the banner is a strip; the
// host runs the exit flow (its dialog). While a full-screen overlay is up the
// game has lost focus and gets no touches, as under a phone's ad activity.
// Headless, a video answers "1" two seconds of game time after it was asked for.
//
// Installed as the world's bridge and as a frame system before the UI's
// pointer handling, so it sees the touch first.
class SimulatedHost : public engine::HostBridge, public engine::FrameSystem {
public:
    enum class Ads { ready, none, alternate };

    struct Options {
        Ads ads = Ads::ready;
        std::string channel;  // the channel string; empty is the test channel
        bool windowed = false;
        double videoSeconds = 5.0;         // window: how long a video runs (real time)
        double interstitialSeconds = 2.5;  // window: how long an interstitial stays
        double headlessVideoSeconds = 2.0; // headless: game time until a video is answered
        double moreGamesSeconds = 2.0;     // window: how long the more-games note stays
        // The frequency cap, as ad networks keep one: no interstitial in the first seconds of play,
        // then at most one per gap (game time).
        double interstitialQuietSeconds = 120.0;
        double interstitialGapSeconds = 60.0;
    };

    SimulatedHost(engine::World& world, Options options);

    // Installs the host as the world's bridge and frame system (the world must outlive neither).
    static SimulatedHost& Install(engine::World& world, Options options);

    // Every message, in order, one JSON line each; false (logged) when the file cannot be written.
    bool LogTo(const std::filesystem::path& file) { return log.Open(file); }
    // False once a line of the host log could not be written.
    bool logWrittenAll() const { return log.writtenAll(); }
    // Host answers to deliver at given game times; false (logged) when the file cannot be read.
    bool InjectFrom(const std::filesystem::path& file) { return injections.Load(file); }
    // With a window: builds the overlays. Called once the game's scene is up.
    void AttachOverlay();

    void Send(int code, const std::string& msg) override;
    bool QueryBool(const std::string& method) override;
    std::string QueryString(const std::string& method) override;
    void BeforeUpdate(engine::World& world) override;

    int videosShown() const { return videos; }
    int interstitialsShown() const { return interstitials; }
    const HostOverlay* overlay() const { return hostOverlay.get(); }
    // The exit dialog is up: the game beneath it stands still until it is answered.
    bool holdsTheGame() const;

private:
    enum class Pending { none, video, interstitial, exitDialog, moreGames };

    bool Readiness(const std::string& method);
    // Why the cap refuses an interstitial now, or empty when it allows one.
    std::string CapRefusal() const;
    void CountInterstitial();
    void Answer(const std::string& text);
    void StartVideo();
    void EndVideo(bool watched);
    void Open(Pending what);
    void StepOverlay();
    void HandleTouch();
    void HandleBackKey();
    void SetFocus(bool focused);

    engine::World& world;
    Options options;
    JsonLinesFile log;
    HostInjections injections;
    std::unique_ptr<HostOverlay> hostOverlay;
    std::vector<Pending> toOpen;       // asked for during the game's frame, opened by the next
    std::vector<Pending> opening;      // the ones being opened now
    std::vector<double> videoAnswers;  // headless: game times at which a video answers "1"
    std::map<std::string, std::pair<long, bool>> alternation; // method: frame last asked, answer
    long frame = 0;
    double videoEnds = 0.0, interstitialEnds = 0.0, moreGamesEnds = 0.0; // real time
    HostOverlay::Hit pressedOn = HostOverlay::Hit::none;
    engine::Vector2 pressedAt{0.0f};
    bool focusLost = false;
    int videos = 0;
    int interstitials = 0;
    double lastInterstitial = -1.0; // game time of the last one shown; below 0 before the first
};

} // namespace platform
