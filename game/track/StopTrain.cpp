#include "game/track/StopTrain.h"

namespace Tarvik {

// Out of line so the class has one home for its vtable.
StopTrain::~StopTrain() = default;

} // namespace Tarvik
