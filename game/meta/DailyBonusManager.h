#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/ui/Image.h"
#include "game/core/BoardSwitch.h"

#include <string>
#include <vector>

namespace Tarvik {

// The daily bonus: a fixed sequence of rewards (coins, a car, or both), one offered per calendar
// day the game is played, until the sequence is used up. The day counts as used when the board
// shows; a date before the last one shown is not a new day. Stored: "dbri" (rewards claimed, the
// index of the next one) and "dbr" (the last day shown).
class DailyBonusManager : public engine::Component {
public:
    // Raised when a day's reward has unlocked a car, and when the bonus has closed and given the
    // board behind it back (the launcher then dresses its cars again and takes input).
    engine::Event<> OnCarWon;
    engine::Event<> OnClosed;

    static constexpr const char* indexKey = "dbri";
    static constexpr const char* dateKey = "dbr";
    static constexpr const char* neverShown = "dbr";

    static DailyBonusManager* Instance();

    std::vector<engine::Ref<engine::Entity>> rewards; // a tile's child "Coins" shows its coin amount
    std::vector<engine::Ref<engine::Entity>> checkTicks;
    std::vector<engine::Ref<engine::Entity>> selections;
    engine::Ref<engine::Image> getAnimHelperImage;
    std::vector<int> rewardCoinsValue;
    std::vector<int> rewardUnlockCarIDValue;
    BoardSwitch::Board backBoard = BoardSwitch::Board::mainMenu;
    bool blockButton = false;

    // Rewards claimed so far; a stored value outside 0..tiles is logged and read as the nearer end.
    int dailyBonusRewardIndex();
    void SetDailyBonusRewardIndex(int value);

    bool TryToShowDailyBonus();
    void InitDailyBonus();
    void ButtonGet();

    // "dbr" as stored, or the never-shown text when it is neither that nor a yyyy-MM-dd date (logged).
    std::string StoredDate();
    static bool IsDateText(const std::string& text);
    // Whether today comes after the day last shown; a date before it is logged once.
    bool IsNewDay(const std::string& lastShown, const std::string& today);
    // The stored date lies more than maxDaysAhead days after today (a clock that was set wrong).
    static constexpr int maxDaysAhead = 7;
    static bool FarAhead(const std::string& lastShown, const std::string& today);

private:
    void ShowDailyBonus();
    bool loggedClockBack = false;
    engine::Routine GetAnimCor(int claimed);
};

} // namespace Tarvik
