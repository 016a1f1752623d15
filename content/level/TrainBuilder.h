#pragma once

#include "engine/core/World.h"

namespace Tarvik {
class Train;
}

namespace content::TrainBuilder {

// The rolling stock of rail `rail`: a Train root at the rail's centre holding the four train
// types, each with side A and side B on opposite halves of the circle. Every piece stands at
// the centre turned to its angle, its body out on the rail, so turning a piece alone moves it
// along the rail.
Tarvik::Train& Build(engine::World& world, engine::Transform& platform, int rail);

} // namespace content::TrainBuilder
