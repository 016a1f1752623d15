/*
 * Both lookups name SystemDateSource as the fallback, so callers get the real local date unless
 * another source is installed.
 */
#include "engine/device/DateSource.h"

#include "engine/core/ServiceAccess.h"
#include "engine/device/SystemDateSource.h"

namespace engine {

DateSource& DateSource::Current() { return CurrentService<DateSource, SystemDateSource>(); }

DateSource& DateSource::In(World& world) { return ServiceIn<DateSource, SystemDateSource>(world); }

} // namespace engine
