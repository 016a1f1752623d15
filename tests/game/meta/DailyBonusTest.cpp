/*
 * Runs the daily bonus, the rate-me popup and the reading of damaged stored values in the real
 * main scene, on a calendar the tests set. Two stored values carry the bonus from day to day: the
 * date last shown and the index of the next reward. Tests prepare them before the first frame or
 * move the calendar, then ask for the bonus or let start-up offer it. Boards open and close over
 * stepped time, so a check on them has to follow enough steps.
 */
#include "tests/game/meta/MetaWorld.h"

#include "content/meta/MetaTuning.h"
#include "engine/core/Log.h"
#include "game/cars/Car.h"
#include "game/cars/CarBody.h"
#include "game/cars/CarsCannon.h"
#include "game/widgets/GuiSwitch.h"

#include <algorithm>

namespace Tarvik::testing {
namespace {

using Board = BoardManager::Board;

// A returning player (level 2) on 2027-01-01: start-up is over and the main menu is up.
class DailyBonusTest : public MetaWorld {
protected:
    DailyBonusTest() : MetaWorld(2) {
        // Must be written before the first frame, since start-up makes the offer. With today's
        // date stored, the bonus would count as already shown.
        Store().SetString(DailyBonusManager::dateKey, "2026-12-31"); // yesterday's was seen
    }
    // Shows today's bonus if it may, claims it and waits for the board to close.
    bool ClaimToday() {
        // When nothing is offered this returns at once without stepping a frame, so a refused day
        // costs no time and changes no board.
        const bool shown = bonus->TryToShowDailyBonus();
        if (shown) {
            StepSeconds(0.5);
            bonus->ButtonGet();
            StepSeconds(2.0);
        }
        return shown;
    }
    // The index of the next reward doubles as the number of rewards claimed so far.
    int Claimed() { return Store().GetInt(DailyBonusManager::indexKey); }
};

TEST_F(DailyBonusTest, StartUpShowsItOverTheMainMenuAndTheClaimPaysAndReopensInput) {
    StepSeconds(1.5);
    ASSERT_TRUE(boards->CurrentBoardIs(Board::dailyBonus)) << "offered at start-up";
    StepSeconds(1.0);
    EXPECT_FALSE(CarsCannon::Instance()->allowInput()) << "input waits for the claim";
    // The date is stored when the board is shown, before the claim. This is why an offer left
    // unclaimed is lost for that day.
    EXPECT_EQ(Store().GetString(DailyBonusManager::dateKey), "2027-01-01");
    EXPECT_TRUE(bonus->selections[0]->activeSelf());
    Tap("GetButton");
    StepSeconds(2.0);
    EXPECT_TRUE(boards->CurrentBoardIs(Board::mainMenu));
    EXPECT_TRUE(CarsCannon::Instance()->allowInput());
    const auto& first = content::MetaTuning::dailyRewards[0];
    // Both the wallet in memory and the saved total are checked, as either could be right without
    // the other.
    EXPECT_EQ(Wallet().coinsValue, first.coins);
    EXPECT_EQ(Store().GetInt(CurrencyManager::coinsKey), first.coins);
    EXPECT_TRUE(shop->IsUnlocked(first.car));
    const auto& pool = CarsCannon::Instance()->carsBufor;
    EXPECT_TRUE(std::any_of(pool.begin(), pool.end(), [&](const Car* car) {
        // The null check matters: a car with no body enabled would otherwise equal an empty entry
        // in its list of bodies.
        return car->enabledBody && car->enabledBody == car->carBodys[static_cast<size_t>(first.car)];
    })) << "the won car is on the road at once";
    EXPECT_EQ(Claimed(), 1);
    EXPECT_TRUE(bonus->checkTicks[0]->activeSelf());
    EXPECT_FALSE(bonus->rewards[0]->activeSelf());
}

TEST_F(DailyBonusTest, OnePerDayPlayedUntilTheSequenceIsUsedUp) {
    StepSeconds(1.5);
    boards->ShowBoard(Board::mainMenu); // leave the start-up offer unclaimed
    EXPECT_FALSE(bonus->TryToShowDailyBonus()) << "the same day twice: already shown, even unclaimed";
    EXPECT_EQ(Claimed(), 0);

    // Days 1, 5 and 6 of a week: rewards 0, 1 and 2.
    for (int day : {5, 6}) {
        // Nothing has been claimed yet, so day 5 pays reward 0 and day 6 pays reward 1. The gap
        // from day 1 to day 5 skips no reward.
        dates->SetDate(2027, 1, day);
        EXPECT_TRUE(ClaimToday()) << day;
    }
    EXPECT_EQ(Claimed(), 2) << "the unclaimed first day was lost, days need not follow";
    const int before = Wallet().coinsValue;
    dates->AdvanceDays(1);
    EXPECT_TRUE(ClaimToday());
    // Two claims came before, so day 7 pays the reward at index 2.
    EXPECT_EQ(Wallet().coinsValue, before + content::MetaTuning::dailyRewards[2].coins);

    const int length = static_cast<int>(content::MetaTuning::dailyRewards.size());
    // The start value is read once, and i then rises in step with the claims. With seven rewards
    // and three claimed, it runs from 3 to 6.
    for (int i = Claimed(); i < length; ++i) {
        dates->AdvanceDays(1);
        EXPECT_TRUE(ClaimToday());
    }
    EXPECT_EQ(Claimed(), length);
    dates->AdvanceDays(1);
    EXPECT_FALSE(bonus->TryToShowDailyBonus()) << "used up for good";
    // Guards the loop below, which would pass without checking a car if the list were empty.
    EXPECT_FALSE(bonus->rewardUnlockCarIDValue.empty());
    for (int car : bonus->rewardUnlockCarIDValue)
        if (car > 0) { EXPECT_TRUE(shop->IsUnlocked(car)) << car; }
}

// A launch with the clock years ahead stored that day; once the clock is right again the bonus is
// not locked until then: a stored date more than a week ahead is replaced by today, without a reward.
TEST_F(DailyBonusTest, AStoredDateFarAheadGivesWayToTodayWithoutAReward) {
    struct Case {
        const char* stored;
        bool replaced; // by today (2027-01-01), no reward
    };
    // Today is 2027-01-01. The 8th is seven days ahead and is kept; the 9th is eight days ahead
    // and is replaced.
    const Case cases[] = {
        {"2031-05-20", true}, {"2027-01-09", true}, {"2027-01-08", false}, {"2027-01-02", false},
    };
    engine::LogCapture capture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Written straight to the store between attempts, so the bonus must read the date again on
        // each try.
        Store().SetString(DailyBonusManager::dateKey, c.stored);
        const int claimed = Claimed();
        EXPECT_FALSE(ClaimToday());
        EXPECT_EQ(Claimed(), claimed) << "no reward on the day the date is put right";
        EXPECT_EQ(Store().GetString(DailyBonusManager::dateKey), c.replaced ? "2027-01-01" : c.stored);
        if (!c.replaced) continue;
        dates->SetDate(2027, 1, 2);
        EXPECT_TRUE(ClaimToday()) << "the next day brings the next reward";
        EXPECT_EQ(Claimed(), claimed + 1);
        // Back to the first for the next row; the date stored by the claim on the 2nd is
        // overwritten there.
        dates->SetDate(2027, 1, 1);
    }
    EXPECT_EQ(capture.CountErrors(), 1) << "a date within the week ahead is a clock set back, logged once";
}

// The calendar is the device's and can be set back: a date before the last one shown is no new day.
TEST_F(DailyBonusTest, ADateBeforeTheLastOneShownIsNotANewDay) {
    StepSeconds(1.5);
    ASSERT_TRUE(boards->CurrentBoardIs(Board::dailyBonus)) << "2027-01-01 shown at start-up";
    Tap("GetButton");
    StepSeconds(2.0);
    ASSERT_EQ(Claimed(), 1);

    struct Launch {
        int year, month, day;
        bool offered;
    };
    // Alternating two dates once collected every reward in as many launches.
    const Launch launches[] = {
        {2026, 12, 31, false}, {2027, 1, 1, false}, {2026, 12, 30, false}, {2027, 1, 2, true},
        {2027, 1, 1, false},   {2027, 1, 2, false}, {2020, 6, 1, false},   {2027, 1, 3, true},
        {2027, 2, 1, true},    {2027, 1, 31, false},
    };
    engine::LogCapture capture;
    // Starts at 1 for the reward claimed at start-up.
    int expected = 1;
    for (const Launch& launch : launches) {
        dates->SetDate(launch.year, launch.month, launch.day);
        EXPECT_EQ(ClaimToday(), launch.offered) << launch.year << "-" << launch.month << "-" << launch.day;
        expected += launch.offered;
        EXPECT_EQ(Claimed(), expected);
    }
    EXPECT_EQ(Store().GetString(DailyBonusManager::dateKey), "2027-02-01") << "the latest day shown is kept";
    // Four of the launches fall within a week before the stored date, yet together they log one
    // error, which names the first of them.
    EXPECT_EQ(capture.CountErrors(), 1) << "a clock set back is logged once";
    EXPECT_TRUE(capture.ContainsError(
        "[Kelvo] the date 2026-12-31 is before the last daily bonus shown (2027-01-01); the next one comes on a later day"));
}

// The day is new, so the popup alone stands in the way. The stored date stays as it was, so the
// refused offer is not used up.
TEST_F(DailyBonusTest, NotOfferedOverTheRateMePopup) {
    StepSeconds(1.5);
    boards->ShowBoard(Board::rateMePopup);
    dates->AdvanceDays(1);
    EXPECT_FALSE(bonus->TryToShowDailyBonus());
    EXPECT_EQ(Store().GetString(DailyBonusManager::dateKey), "2027-01-01");
}

class NewPlayerTest : public MetaWorld {};

TEST_F(NewPlayerTest, AFirstLaunchSeesTheBonusOnlyAfterWinningTheFirstLevel) {
    StepSeconds(2.0);
    EXPECT_TRUE(boards->CurrentBoardIs(Board::mainMenu));
    EXPECT_FALSE(bonus->TryToShowDailyBonus());
    // The default "none" tells a key that was never written from one holding an empty text.
    EXPECT_EQ(Store().GetString(DailyBonusManager::dateKey, "none"), "none");
    // Set by hand in place of playing the level; the stored level is still 0.
    game->gameWin = true;
    EXPECT_TRUE(bonus->TryToShowDailyBonus());
}

// Rate-me: never for the first three levels, once from the fourth, then never again.
TEST_F(NewPlayerTest, RateMeShowsOnceAndOnlyFromTheFourthLevel) {
    StepSeconds(2.0);
    for (int level : {0, 1, 2}) {
        Store().SetInt(LevelManager::levelKey, level);
        EXPECT_FALSE(rateMe->TryShow()) << level;
    }
    // The popup has to return to the board it covered, so a board other than the main menu is put
    // up first.
    boards->ShowBoard(Board::resultScreen);
    // Levels count from 0, so 3 is the fourth.
    Store().SetInt(LevelManager::levelKey, 3);
    EXPECT_TRUE(rateMe->TryShow());
    EXPECT_TRUE(boards->CurrentBoardIs(Board::rateMePopup));
    // With a default of 1, a key that was never written fails the check.
    EXPECT_EQ(Store().GetInt(RateMeController::mayShowKey, 1), 0);
    StepSeconds(0.5);
    Tap("YesButton");
    EXPECT_TRUE(boards->CurrentBoardIs(Board::resultScreen)) << "back to the result screen";
    for (int level : {3, 4, 10}) {
        Store().SetInt(LevelManager::levelKey, level);
        EXPECT_FALSE(rateMe->TryShow()) << level;
    }
}

// A non-null text is stored in place of the number. A null logged means that no message is
// demanded for that row.
struct StoredCase {
    const char* name;
    const char* key;
    int intValue;
    const char* text; // a text value instead (the date key)
    const char* logged;
};

// Stored values a player's file could hold after a fault: each is logged and read as the nearest
// sound value; nothing crashes and no car is lost.
class StoredValueTest : public MetaWorld, public ::testing::WithParamInterface<StoredCase> {
protected:
    // Writes the bad value before any frame runs. The log capture is a member, so it already
    // exists when this body starts.
    StoredValueTest() : MetaWorld(2) {
        const StoredCase& c = GetParam();
        if (c.text)
            Store().SetString(c.key, c.text);
        else
            Store().SetInt(c.key, c.intValue);
    }
    engine::LogCapture log;
};

TEST_P(StoredValueTest, IsLoggedAndReadAsTheNearestSoundValue) {
    const StoredCase& c = GetParam();
    StepSeconds(2.0);
    // Not offered when the stored index is past the end, so the claim is conditional.
    if (boards->CurrentBoardIs(Board::dailyBonus)) {
        Tap("GetButton");
        StepSeconds(2.0);
    }
    shop->Show();
    StepSeconds(0.5);
    if (c.logged) { EXPECT_TRUE(log.ContainsError(c.logged)) << c.logged; }
    const std::string key = c.key;
    const int claimed = Store().GetInt(DailyBonusManager::indexKey);
    if (key == "c3") { EXPECT_TRUE(shop->IsUnlocked(3)); }
    if (key == "c3") { EXPECT_EQ(Store().GetInt("c3"), 1) << "stored again as read"; }
    if (key == "c4") { EXPECT_FALSE(shop->IsUnlocked(4)); }
    if (key == "sis0") { EXPECT_TRUE(shop->shopSwitches[0]->switchEnabled); }
    // Read as 0, and the claim above then moves it to 1.
    if (key == "dbri" && c.intValue < 0) { EXPECT_EQ(claimed, 1) << "started again from the first reward"; }
    if (key == "dbri" && c.intValue > 0) { EXPECT_EQ(claimed, 7) << "used up: nothing offered"; }
    if (key == "dbr") { EXPECT_EQ(Store().GetString("dbr"), "2027-01-01") << "offered today"; }
    if (key == "c45") { EXPECT_EQ(shop->shopButtonTexts[0]->text, "2/30") << "car 0 and the bonus car only"; }
    EXPECT_TRUE(shop->IsUnlocked(0));
    EXPECT_FALSE(log.AnyContaining("wd wxp"));
}

// The row names become test names, so they must be unique and keep to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredValueTest,
    ::testing::Values(
        StoredCase{"unlock_flag_above_one", "c3", 7, nullptr, "[Kelvo] bad stored value c3=7, read as 1"},
        StoredCase{"negative_unlock_flag", "c4", -2, nullptr, "[Kelvo] bad stored value c4=-2, read as 0"},
        StoredCase{"switch_flag_above_one", "sis0", 5, nullptr, "[Kelvo] bad stored value sis0=5, read as 1"},
        StoredCase{"negative_reward_index", "dbri", -1, nullptr, "[Kelvo] bad stored value dbri=-1, read as 0"},
        StoredCase{"reward_index_past_the_end", "dbri", 40, nullptr, "[Kelvo] bad stored value dbri=40, read as 7"},
        StoredCase{"date_that_is_no_date", "dbr", 0, "31.12.2026",
                   "[Kelvo] bad stored value dbr=\"31.12.2026\", read as not shown yet"},
        StoredCase{"car_beyond_the_bodies", "c45", 1, nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyBonusTest, ARewardCarBeyondTheBodiesIsLoggedAndTheCoinsStillPaid) {
    // Changed on the manager before the first step, so the start-up offer already carries the car
    // that does not exist.
    bonus->rewardUnlockCarIDValue[0] = 99;
    StepSeconds(1.5);
    ASSERT_TRUE(boards->CurrentBoardIs(Board::dailyBonus));
    engine::LogCapture log;
    Tap("GetButton");
    StepSeconds(2.0);
    EXPECT_TRUE(log.ContainsError("[Kelvo] no car 99 to unlock"));
    EXPECT_EQ(Wallet().coinsValue, bonus->rewardCoinsValue[0]);
    EXPECT_EQ(Claimed(), 1);
}

} // namespace
} // namespace Tarvik::testing
