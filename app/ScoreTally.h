#pragma once

namespace app {

// What a bot run scored, watched between frames: the coins picked up over the whole run (car
// multipliers included), the near misses counted, and the wallet as the save holds it. The wallet's run
// counters go back to 0 with each new level, so what they gained since the last look is summed.
class ScoreTally {
public:
    void Poll();

    long coins = 0;
    long nearMisses = 0;
    long coinsValue = 0; // as saved
    long wallet = 0;     // as the game holds it; the same as coinsValue unless coins went unsaved

private:
    int lastCoins = 0;
    int lastMisses = 0;
};

} // namespace app
