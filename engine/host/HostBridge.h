#pragma once

#include "engine/event/Event.h"

#include <mutex>
#include <string>
#include <vector>

namespace engine {

class World;

// Service access, the same in every platform-service module (audio, host,
// device): `X::In(world)` is the service installed on that world with
// `world.services().Set<X>(...)` / `Own<X>(...)`, and `X::Current()` is
// In(World::Current()). A world with nothing installed gets the module's
// headless default installed at first use, so what it records stays with that
// world; with no world at all a process-wide headless instance answers.
// Neither ever returns null. Here the default is NullHost.
//
// The bridge to the phone's host app (ads, exit flow, store channel). Sends
// and queries are synchronous calls on the main thread. The host's answers are
// JSON texts that may arrive on any thread: Deliver queues them and the
// HostDispatchSystem hands them to onMessage on the main thread once a frame,
// before Update. The queue is the only place where threads meet.
class HostBridge {
public:
    virtual ~HostBridge() = default;

    static HostBridge& Current();
    static HostBridge& In(World& world);

    virtual void Send(int code, const std::string& msg) = 0;
    virtual bool QueryBool(const std::string& method) = 0;
    virtual std::string QueryString(const std::string& method) = 0;

    // Any thread. Call it on the bridge object itself, not through Current().
    void Deliver(const std::string& json);
    // Main thread. Texts delivered while the listeners run wait for the next call.
    void DispatchPending();
    int PendingCount() const;

    Event<const std::string&> onMessage;

protected:
    HostBridge() = default;

private:
    mutable std::mutex queueMutex;
    std::vector<std::string> queue;
    std::vector<std::string> dispatching; // kept to reuse its storage
    bool inDispatch = false;
};

} // namespace engine
