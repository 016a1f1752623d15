#include "engine/host/HostBridge.h"

#include "engine/core/ServiceAccess.h"
#include "engine/host/NullHost.h"

namespace engine {

HostBridge& HostBridge::Current() { return CurrentService<HostBridge, NullHost>(); }

HostBridge& HostBridge::In(World& world) { return ServiceIn<HostBridge, NullHost>(world); }

void HostBridge::Deliver(const std::string& json) {
    std::lock_guard lock(queueMutex);
    queue.push_back(json);
}

void HostBridge::DispatchPending() {
    if (inDispatch) return; // a listener asked again: the next frame takes the rest
    {
        std::lock_guard lock(queueMutex);
        if (queue.empty()) return;
        dispatching.swap(queue);
    }
    // Listeners run outside the lock so a back end can keep delivering meanwhile.
    inDispatch = true;
    for (const std::string& text : dispatching) onMessage.Raise(text);
    dispatching.clear();
    inDispatch = false;
}

int HostBridge::PendingCount() const {
    std::lock_guard lock(queueMutex);
    return static_cast<int>(queue.size());
}

} // namespace engine
