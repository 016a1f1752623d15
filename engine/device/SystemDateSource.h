#pragma once

#include "engine/device/DateSource.h"

namespace engine {

// Today in the device's local time zone.
class SystemDateSource : public DateSource {
public:
    std::string LocalDateText() override;
};

} // namespace engine
