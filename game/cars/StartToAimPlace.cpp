/*
 * Passes a trigger contact on to the car's own AimPlace; other entities are ignored.
 */
#include "game/cars/StartToAimPlace.h"

#include "engine/core/Entity.h"
#include "engine/physics/Collider.h"
#include "game/cars/Car.h"

namespace Tarvik {

void StartToAimPlace::OnTriggerEnter(engine::Collider& other) {
    if (Car* car = other.entity().GetComponent<Car>()) car->AimPlace();
}

} // namespace Tarvik
