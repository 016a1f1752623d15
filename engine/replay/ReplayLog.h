#pragma once

#include "engine/replay/ReplayFile.h"

#include <string>

namespace engine {

// Where the recording decorators report what the outside answered (the recorder files it under
// the frame being played).
class ReplayLog {
public:
    virtual ~ReplayLog() = default;
    virtual void HeardHostAnswer(const std::string& json) = 0;
    virtual void HeardQuery(const HostQueryAnswer& answer) = 0;
    virtual void HeardDate(const std::string& text) = 0;
};

} // namespace engine
