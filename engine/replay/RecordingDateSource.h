#pragma once

#include "engine/device/DateSource.h"

namespace engine {

class ReplayLog;

// The device's date while a run is recorded: the real source answers, the log hears it.
class RecordingDateSource : public DateSource {
public:
    RecordingDateSource(DateSource& inner, ReplayLog& log) : inner(inner), log(log) {}

    std::string LocalDateText() override;

private:
    DateSource& inner;
    ReplayLog& log;
};

} // namespace engine
