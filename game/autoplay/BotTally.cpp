/*
 * Counts launches by adding up the rises between successive car counts.
 */
#include "game/autoplay/BotTally.h"

namespace Tarvik {

void BotTally::CountLaunches(int parkedCars) {
    if (parkedCars > lastParkedCars) carsLaunched += parkedCars - lastParkedCars;
    lastParkedCars = parkedCars;
}

} // namespace Tarvik
