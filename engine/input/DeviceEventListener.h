#pragma once

namespace engine {

struct DeviceEvent;

// Hears every device event as it is applied to the world (installed as a world service).
class DeviceEventListener {
public:
    virtual ~DeviceEventListener() = default;
    virtual void Heard(const DeviceEvent& event) = 0;
};

} // namespace engine
