#pragma once

#include "engine/host/HostBridge.h"
#include "platform/host/JsonLinesFile.h"

#include <filesystem>
#include <string>

namespace platform {

// The host bridge of a page that embeds the game and provides `window.TarvikHost`: codes go to its
// send(code, msg), the five queries to its functions of the same names, and its answers come back
// through the deliver(text) the game puts on the same object. A web portal's own ad code plugs in
// there, with the same codes, queries and answers as a phone's host app.
class WebHost : public engine::HostBridge {
public:
    // True when the page provides window.TarvikHost and it took the game's deliver().
    static bool PageProvidesHost();
    // Installs the host as the world's bridge, which the page's deliver() reaches.
    static WebHost& Install(engine::World& world);

    // Every message, in order, one JSON line each (as the simulated host writes them).
    bool LogTo(const std::filesystem::path& file) { return log.Open(file); }
    // An answer from the page.
    void Answer(const std::string& text);
    // From a request for a video or an interstitial until the host's next answer (or its resume(),
    // the way a host says its ad window closed): the page holds the game meanwhile.
    bool WaitingForAd() const { return waitingForAd; }
    void EndAdWait() { waitingForAd = false; }

    void Send(int code, const std::string& msg) override;
    bool QueryBool(const std::string& method) override;
    std::string QueryString(const std::string& method) override;

private:
    static constexpr int sendInterstitial = 3;
    static constexpr int sendVideo = 5;
    JsonLinesFile log;
    bool waitingForAd = false;
};

} // namespace platform
