#pragma once

namespace Tarvik {

// What a coin asks of whatever drives through it: whether it still collects (a parked car does
// not), and how many coins one pick-up is worth to it. The car answers; coins never know cars.
class CoinCollector {
public:
    virtual ~CoinCollector() = default;

    virtual bool CollectsCoins() const = 0;
    virtual int CoinMultiplier() const = 0;
};

} // namespace Tarvik
