#include "platform/web/WebHost.h"

#include "engine/core/World.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

namespace {

platform::WebHost* pageHost = nullptr;
// The game reads no answer longer than this (its message receiver's limit); the page refuses one at once.
constexpr int maxAnswerBytes = 4096;

// A page's host may be missing a function or throw: the game then hears what a host that does not
// know the query would answer (false, an empty text) and the console says why.
EM_JS(int, tarvik_host_present, (), { return typeof window.TarvikHost === "object" && window.TarvikHost !== null ? 1 : 0; });
// A host without send() shows no ads: the game's requests go nowhere, quietly (0: not passed on).
EM_JS(int, tarvik_host_send, (int code, const char* msg), {
    if (typeof window.TarvikHost.send !== "function") return 0;
    try {
        window.TarvikHost.send(code, UTF8ToString(msg));
        return 1;
    } catch (e) {
        console.error("TarvikHost.send(" + code + ") failed: " + e);
        return 0;
    }
});
EM_JS(int, tarvik_host_query_bool, (const char* method), {
    const name = UTF8ToString(method);
    try {
        return typeof window.TarvikHost[name] === "function" && window.TarvikHost[name]() === true ? 1 : 0;
    } catch (e) {
        console.error("TarvikHost." + name + "() failed: " + e);
        return 0;
    }
});
EM_JS(char*, tarvik_host_query_string, (const char* method), {
    const name = UTF8ToString(method);
    let answer = "";
    try {
        if (typeof window.TarvikHost[name] === "function") answer = String(window.TarvikHost[name]() || "");
    } catch (e) {
        console.error("TarvikHost." + name + "() failed: " + e);
    }
    const size = lengthBytesUTF8(answer) + 1;
    const text = _malloc(size);
    stringToUTF8(answer, text, size);
    return text;
});
// The answer's text goes to the game through the heap, never the stack (a long text would overrun
// it), and one longer than the game takes is refused here: each UTF-16 unit is at least one byte.
// A host object that cannot take deliver (frozen, a throwing setter) leaves the page's host out.
EM_JS(int, tarvik_host_attach, (int maxBytes), {
    const deliver = (text) => {
        text = String(text);
        if (text.length > maxBytes) {
            console.error("TarvikHost.deliver: an answer of " + text.length + " characters refused (at most " + maxBytes + " bytes)");
            return false;
        }
        const size = lengthBytesUTF8(text) + 1;
        const copy = _malloc(size);
        if (!copy) return false;
        stringToUTF8(text, copy, size);
        try {
            _tarvik_host_deliver(copy);
        } finally {
            _free(copy);
        }
        return true;
    };
    try {
        window.TarvikHost.deliver = deliver;
        if (window.TarvikHost.deliver === deliver) return 1;
    } catch (e) {
    }
    console.error("window.TarvikHost cannot take deliver (frozen or read-only): the game plays with its simulated host");
    return 0;
});

} // namespace

// The page's deliver(text) ends here; answers queue like any host's and reach the game next frame.
extern "C" EMSCRIPTEN_KEEPALIVE void tarvik_host_deliver(const char* text) {
    if (pageHost && text) pageHost->Answer(text);
}

namespace platform {

bool WebHost::PageProvidesHost() {
    return tarvik_host_present() != 0 && tarvik_host_attach(maxAnswerBytes) != 0;
}

WebHost& WebHost::Install(engine::World& world) {
    auto& host = static_cast<WebHost&>(world.services().Own<engine::HostBridge>(std::make_unique<WebHost>()));
    pageHost = &host;
    return host;
}

void WebHost::Answer(const std::string& text) {
    log.Write({{"deliver", text}});
    waitingForAd = false;
    Deliver(text);
}

void WebHost::Send(int code, const std::string& msg) {
    log.Write({{"send", code}, {"msg", msg}});
    const bool passedOn = tarvik_host_send(code, msg.c_str()) != 0;
    if (passedOn && (code == sendVideo || code == sendInterstitial)) waitingForAd = true;
}

bool WebHost::QueryBool(const std::string& method) {
    const bool answer = tarvik_host_query_bool(method.c_str()) != 0;
    log.Write({{"query", method}, {"answer", answer}});
    return answer;
}

std::string WebHost::QueryString(const std::string& method) {
    char* text = tarvik_host_query_string(method.c_str());
    std::string answer = text ? text : "";
    std::free(text);
    log.Write({{"query", method}, {"answer", answer}});
    return answer;
}

} // namespace platform
