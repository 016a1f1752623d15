#include "platform/host/SimulatedHost.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/UiInput.h"

#include <cmath>
#include <cstdio>

namespace platform {

namespace {

constexpr int codeInterstitial = 3;
constexpr int codeBanner = 4;
constexpr int codeRewardedVideo = 5;
constexpr int codeExit = 8;
constexpr int codeHideBanner = 14;
constexpr int codeMoreGames = 18;

const char* const videoWatched = R"({"type":7,"msg":"1"})";
const char* const videoClosed = R"({"type":7,"msg":"0"})";

} // namespace

SimulatedHost::SimulatedHost(engine::World& world, Options options) : world(world), options(std::move(options)) {}

SimulatedHost& SimulatedHost::Install(engine::World& world, Options options) {
    auto& host = world.services().Own<engine::HostBridge>(std::make_unique<SimulatedHost>(world, std::move(options)));
    world.AddFrameSystem(&host);
    return host;
}

void SimulatedHost::AttachOverlay() {
    if (options.windowed && !hostOverlay) hostOverlay = std::make_unique<HostOverlay>(world);
}

void SimulatedHost::Send(int code, const std::string& msg) {
    log.Write({{"send", code}, {"msg", msg}});
    switch (code) {
    case codeRewardedVideo: Open(Pending::video); break;
    case codeInterstitial: Open(Pending::interstitial); break;
    case codeBanner:
        if (hostOverlay) hostOverlay->ShowBanner(true);
        break;
    case codeHideBanner:
        if (hostOverlay) hostOverlay->ShowBanner(false);
        break;
    case codeExit: Open(Pending::exitDialog); break;
    case codeMoreGames: Open(Pending::moreGames); break;
    default: break; // splash and the large native ad: nothing to show on the desktop
    }
}

bool SimulatedHost::QueryBool(const std::string& method) {
    bool answer = false;
    if (method == "isSupportExit")
        answer = options.windowed; // headless there is no dialog to show: the game quits by itself
    else if (method == "getVideoFlag" || method == "getIntersFlag" || method == "getBigNativeFlag")
        answer = Readiness(method);
    if (answer && method == "getIntersFlag") {
        if (const std::string refusal = CapRefusal(); !refusal.empty()) {
            log.Write({{"query", method}, {"answer", false}, {"refused", refusal}});
            return false;
        }
    }
    log.Write({{"query", method}, {"answer", answer}});
    return answer;
}

std::string SimulatedHost::CapRefusal() const {
    const double now = world.clock().timeAsDouble();
    char reason[96] = "";
    if (now < options.interstitialQuietSeconds)
        std::snprintf(reason, sizeof reason, "frequency cap: %.1f s of play, none before %.0f s", now,
                      options.interstitialQuietSeconds);
    else if (lastInterstitial >= 0.0 && now - lastInterstitial < options.interstitialGapSeconds)
        std::snprintf(reason, sizeof reason, "frequency cap: %.1f s since the last, at most one per %.0f s",
                      now - lastInterstitial, options.interstitialGapSeconds);
    return reason;
}

void SimulatedHost::CountInterstitial() {
    ++interstitials;
    lastInterstitial = world.clock().timeAsDouble();
}

std::string SimulatedHost::QueryString(const std::string& method) {
    const std::string answer = method == "reqeustChannelValue" ? options.channel : std::string();
    log.Write({{"query", method}, {"answer", answer}});
    return answer;
}

// `alternate` flips a method's answer each frame it is asked in; the bridge's
// re-check in the same frame gets the same answer, so a ready ad is also shown.
bool SimulatedHost::Readiness(const std::string& method) {
    switch (options.ads) {
    case Ads::ready: return true;
    case Ads::none: return false;
    case Ads::alternate: {
        auto [entry, first] = alternation.try_emplace(method, frame, true);
        if (!first && entry->second.first != frame) entry->second = {frame, !entry->second.second};
        return entry->second.second;
    }
    }
    return false;
}

void SimulatedHost::Answer(const std::string& text) {
    log.Write({{"deliver", text}});
    Deliver(text);
}

bool SimulatedHost::holdsTheGame() const { return hostOverlay && hostOverlay->exitDialogShown(); }

void SimulatedHost::Open(Pending what) { toOpen.push_back(what); }

void SimulatedHost::BeforeUpdate(engine::World&) {
    ++frame;
    const double now = world.clock().timeAsDouble();
    injections.DeliverDue(now, [this](const std::string& text) { Answer(text); });
    // Swapped out first: whatever opening an overlay sets off may ask for more.
    opening.swap(toOpen);
    for (Pending what : opening) {
        if (what == Pending::video) StartVideo();
        if (!hostOverlay) {
            if (what == Pending::interstitial) CountInterstitial();
            if (what == Pending::exitDialog) world.RequestQuit();
            continue;
        }
        // An interstitial never covers a running video; one already up just stays.
        if (what == Pending::interstitial && !hostOverlay->videoShown() && !hostOverlay->interstitialShown()) {
            CountInterstitial();
            hostOverlay->ShowInterstitial(true);
            interstitialEnds = world.clock().realtimeAsDouble() + options.interstitialSeconds;
        }
        if (what == Pending::exitDialog) hostOverlay->ShowExitDialog(true);
        if (what == Pending::moreGames) {
            hostOverlay->ShowMoreGames(true);
            moreGamesEnds = world.clock().realtimeAsDouble() + options.moreGamesSeconds;
        }
    }
    opening.clear();
    if (!hostOverlay) {
        // Headless videos answer on game time, in the order they were asked for.
        while (!videoAnswers.empty() && videoAnswers.front() <= now) {
            videoAnswers.erase(videoAnswers.begin());
            Answer(videoWatched);
        }
        return;
    }
    StepOverlay();
    HandleBackKey();
    HandleTouch();
    SetFocus(!hostOverlay->modal());
}

void SimulatedHost::StartVideo() {
    if (!hostOverlay) {
        ++videos;
        videoAnswers.push_back(world.clock().timeAsDouble() + options.headlessVideoSeconds);
        return;
    }
    if (hostOverlay->videoShown()) return; // one video at a time, as on a phone
    ++videos;
    hostOverlay->ShowInterstitial(false);
    hostOverlay->ShowVideo(true);
    videoEnds = world.clock().realtimeAsDouble() + options.videoSeconds;
}

void SimulatedHost::EndVideo(bool watched) {
    hostOverlay->ShowVideo(false);
    Answer(watched ? videoWatched : videoClosed);
}

void SimulatedHost::StepOverlay() {
    const double now = world.clock().realtimeAsDouble();
    if (hostOverlay->videoShown()) {
        if (now >= videoEnds)
            EndVideo(true);
        else
            hostOverlay->SetVideoSecondsLeft(static_cast<int>(std::ceil(videoEnds - now)));
    }
    if (hostOverlay->moreGamesShown() && now >= moreGamesEnds) hostOverlay->ShowMoreGames(false);
    if (hostOverlay->interstitialShown()) {
        if (now >= interstitialEnds)
            hostOverlay->ShowInterstitial(false);
        else
            hostOverlay->SetInterstitialSecondsLeft(static_cast<int>(std::ceil(interstitialEnds - now)));
    }
}

// A click is a press and a release on the same button, as the game's buttons work.
void SimulatedHost::HandleTouch() {
    if (!hostOverlay->modal()) {
        pressedOn = HostOverlay::Hit::none;
        return;
    }
    engine::Input& input = world.input();
    if (input.GetMouseButtonDown(0)) {
        pressedOn = hostOverlay->HitAt(input.mousePosition());
        pressedAt = input.mousePosition();
    }
    // As with the game's buttons, a press that travels is a drag and clicks nothing.
    if (glm::distance(input.mousePosition(), pressedAt) > engine::UiInput::DragThresholdPixels(world.screen()))
        pressedOn = HostOverlay::Hit::none;
    if (input.GetMouseButtonUp(0)) {
        const HostOverlay::Hit released = hostOverlay->HitAt(input.mousePosition());
        if (released == pressedOn) {
            switch (released) {
            case HostOverlay::Hit::closeVideo: EndVideo(false); break;
            case HostOverlay::Hit::exitNo: hostOverlay->ShowExitDialog(false); break;
            case HostOverlay::Hit::exitYes:
                hostOverlay->ShowExitDialog(false);
                engine::SettingsStore::In(world).SaveSoon();
                world.RequestQuit();
                break;
            case HostOverlay::Hit::none: break;
            }
        }
        pressedOn = HostOverlay::Hit::none;
    }
    input.ClaimPointer(); // the host's window has the touch, not the game beneath it
}

// The back key belongs to the host's window on top, as on a phone: it closes the exit dialog (the
// game plays on) or the interstitial; a rewarded video keeps playing. The game never sees it.
void SimulatedHost::HandleBackKey() {
    if (!hostOverlay->modal()) return;
    engine::Input& input = world.input();
    if (input.GetKeyUp(engine::KeyCode::escape)) {
        if (hostOverlay->exitDialogShown())
            hostOverlay->ShowExitDialog(false);
        else if (hostOverlay->interstitialShown())
            hostOverlay->ShowInterstitial(false);
    }
    input.ClaimKey(engine::KeyCode::escape);
}

void SimulatedHost::SetFocus(bool focused) {
    if (focusLost == !focused) return;
    focusLost = !focused;
    world.SendApplicationFocus(focused);
}

} // namespace platform
