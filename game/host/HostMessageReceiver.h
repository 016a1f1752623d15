#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/host/AdListener.h"

namespace engine {
class HostBridge;
}

#include <cstddef>
#include <string>

namespace Tarvik {

// The bridge's receiving entity: the host app addresses it by name and hands it
// JSON answers, which it reads and passes on. A rewarded-video result (type 7)
// goes to the registered advertising listener; the exit answer (type 4) is
// accepted and needs nothing; any other answer is logged and dropped.
class HostMessageReceiver : public engine::Component {
public:
    static constexpr const char* entityName = "HostMessageReceiver";
    static constexpr int typeExit = 4;
    static constexpr int typeOnResult = 7;
    // Real answers are a few dozen bytes; anything far larger is not one of them.
    static constexpr std::size_t maxAnswerBytes = 4096;

    // The scene's one receiver, found on first use; logs and answers null without one.
    static HostMessageReceiver* Instance();

    void RegisterAdListener(AdListener* listener) { adListener = listener; }
    AdListener* adListenerRegistered() const { return adListener.Get(); }

    void Awake() override;
    void OnDestroy() override;

    void recieveMessageFromAndroid(const std::string& text);

private:
    engine::Ref<AdListener> adListener;
    engine::HostBridge* joinedBridge = nullptr; // the services outlive the scene's entities
};

} // namespace Tarvik
