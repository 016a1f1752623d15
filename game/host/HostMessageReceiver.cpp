/*
 * Receives host text through the bridge's message event, joined in Awake and left in OnDestroy,
 * and passes it through successive checks: size, JSON shape, integer type, then known type. The
 * first check that fails logs its reason and ends the handling. For a video result only the msg
 * text goes on to the listener, so RegisterAdListener must have been called before the result
 * arrives.
 */
#include "game/host/HostMessageReceiver.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/HostAnswer.h"
#include "engine/host/HostBridge.h"
#include "game/core/InstanceLookup.h"

#include <charconv>
#include <cstdint>

namespace Tarvik {

namespace {

void Reject(const std::string& why) { engine::Log::Error("Host answer ignored: " + why); }

// "type" comes as its text form; the host format reads it as a 32-bit integer.
bool ReadType(const std::string& text, std::int32_t& type) {
    const char* end = text.data() + text.size();
    auto [stop, failure] = std::from_chars(text.data(), end, type);
    // The number must fill the whole text: "7" gives 7, but "7a" stops early, "+7" and " 7" do not
    // parse, and "2147483648" is out of range.
    return failure == std::errc() && stop == end && !text.empty();
}

} // namespace

HostMessageReceiver* HostMessageReceiver::Instance() {
    static engine::Ref<HostMessageReceiver> cache;
    return FindInstance(cache, "HostMessageReceiver");
}

void HostMessageReceiver::Awake() {
    joinedBridge = &engine::HostBridge::In(world());
    joinedBridge->onMessage.Join(this, &HostMessageReceiver::recieveMessageFromAndroid);
}

void HostMessageReceiver::OnDestroy() {
    // The pointer is still null if Awake never ran, and then there is nothing to leave.
    if (joinedBridge) joinedBridge->onMessage.Leave(this, &HostMessageReceiver::recieveMessageFromAndroid);
}

void HostMessageReceiver::recieveMessageFromAndroid(const std::string& text) {
    // Checked before parsing, so a flood of text costs neither a parse nor a log line of its size.
    if (text.size() > maxAnswerBytes) {
        Reject("the text is " + std::to_string(text.size()) + " bytes, more than the " +
               std::to_string(maxAnswerBytes) + " an answer may have");
        return;
    }
    std::string typeText, msg, error;
    if (!engine::ParseHostAnswer(text, typeText, msg, error)) {
        Reject(error);
        return;
    }
    std::int32_t type = 0;
    if (!ReadType(typeText, type)) {
        // Quoting the answer in the log is bounded by the size check above.
        Reject("its \"type\" is not a 32-bit integer: " + text);
        return;
    }
    switch (type) {
    case typeOnResult:
        if (AdListener* listener = adListener.Get())
            listener->RewardVideo(msg);
        else
            Reject("no advertising listener is registered for the video result: " + text);
        break;
    case typeExit: break;
    default: Reject("type " + std::to_string(type) + " is not handled: " + text); break;
    }
}

} // namespace Tarvik
