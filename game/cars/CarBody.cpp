/*
 * Shows or hides one body of a car by moving it between its recorded home and a parking parent.
 * The home is recorded once, by Awake or by the first SetBody, whichever runs first.
 */
#include "game/cars/CarBody.h"

namespace Tarvik {

void CarBody::Awake() {
    if (!initialized) RecordStartPlace();
}

void CarBody::RecordStartPlace() {
    trans = &transform();
    myStartLocalPos = transform().localPosition();
    myStartLocalRot = transform().localRotation();
    myStartParent = transform().parent();
    initialized = true;
}

void CarBody::SetBody(bool setEnabled) {
    // This has to come before the reparenting below, or the parking parent could be recorded as
    // home.
    if (!initialized) RecordStartPlace();
    if (setEnabled) {
        transform().SetParent(myStartParent.Get(), false);
        transform().SetLocalPosition(myStartLocalPos);
        transform().SetLocalRotation(myStartLocalRot);
        if (engine::Entity* glow = glowObject.Get()) glow->SetActive(false);
    } else if (engine::Transform* parking = disabledBodyParent.Get()) {
        transform().SetParent(parking, false);
    }
    entity().SetActive(setEnabled);
    bodyEnabled = setEnabled;
}

} // namespace Tarvik
