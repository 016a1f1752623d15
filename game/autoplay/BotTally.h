#pragma once

namespace Tarvik {

// What the automatic player counts over a run, for its summary.
class BotTally {
public:
    int levelsWon = 0; // counted as the win is saved
    int crashes = 0;
    int continues = 0;
    int restarts = 0;
    long carsLaunched = 0;

    // The launcher's count of the level's cars this frame; a continue takes crashed ones off again.
    void CountLaunches(int parkedCars);
    // A new level's launcher counts from nought.
    void NewLevel() { lastParkedCars = 0; }

private:
    int lastParkedCars = 0;
};

} // namespace Tarvik
