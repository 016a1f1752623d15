#include "game/cars/CarOrganizer.h"

#include "engine/core/Entity.h"
#include "engine/physics/Collider.h"
#include "game/cars/Car.h"
#include "game/level/Platform.h"

namespace Tarvik {

void CarOrganizer::OnTriggerEnter(engine::Collider& other) {
    Car* car = other.entity().GetComponent<Car>();
    // Parked cars (their per-frame work stopped) and cars sliding in or already gliding are left alone.
    if (!car || !car->enabled()) return;
    if (car->state == Car::State::lerpPositionAndRotationToParkingPlace ||
        car->state == Car::State::lerpToTransformCorutine)
        return;
    const int myChunk = platform ? platform->chunkID : 0;
    car->LerpToTransform(Trans(), myChunk + 1);
}

} // namespace Tarvik
