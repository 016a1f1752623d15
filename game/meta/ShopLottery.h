#pragma once

#include "engine/curves/AnimationCurve.h"
#include "engine/math/MathTypes.h"
#include "engine/time/Routine.h"

#include <vector>

namespace Tarvik {

class ShopManager;

// The shop's lottery: a page's price buys one of its locked cars, drawn at once, then played as a
// run of blinks over the page's locked cars that slows down to the win.
class ShopLottery {
public:
    engine::AnimationCurve lotteryTimes; // seconds a blink stays lit, over the run from 0 to 1
    engine::Color blinkFieldColor{1.0f, 0.85f, 0.2f, 1.0f};
    engine::Color blinkItemColor{1.0f};

    // The last draw: how many blinks, the car lit at each, and the car it won.
    int lotteryBlinks = 0;
    std::vector<int> lotteryValues;
    int carIDToUnlock = -1;

    // Draws among the cars firstCar..endCar-1 that owned (by car number, carCount long at most)
    // does not mark. With fewer than two such cars there is nothing to blink between: only the win.
    void Draw(int firstCar, int endCar, const std::vector<bool>& owned, int carCount, int lockedCars);
    // The draw for the shop's current page, its blinks on the shop's slots, and the win unlocked.
    engine::Routine Play(ShopManager& shop);

private:
    int PickLockedCar(int firstCar, int endCar, const std::vector<bool>& owned, int carCount) const;
};

} // namespace Tarvik
