/*
 * Offers one reward per calendar day and pays it when the player presses the button. Two stored
 * values drive it: the date a bonus was last shown and the number of rewards already claimed,
 * which is also the index of the next one. TryToShowDailyBonus checks the conditions, stores the
 * date and opens the board; ButtonGet pays, moves the index on and starts the closing animation,
 * which brings the earlier board back. Both stored values are checked when read, so a damaged one
 * is logged and replaced by a usable one.
 */
#include "game/meta/DailyBonusManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/DateSource.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/InstanceLookup.h"
#include "game/core/LevelManager.h"
#include "game/host/SDK.h"
#include "game/meta/ShopManager.h"
#include "game/presentation/FallingBallSfxManager.h"
#include "game/scoring/CurrencyManager.h"

#include <algorithm>
#include <cctype>
#include <chrono>

namespace Tarvik {

using Board = BoardSwitch::Board;

DailyBonusManager* DailyBonusManager::Instance() {
    static engine::Ref<DailyBonusManager> cache;
    return FindInstance(cache, "DailyBonusManager");
}

int DailyBonusManager::dailyBonusRewardIndex() {
    engine::SettingsStore& store = engine::SettingsStore::Current();
    const int stored = store.GetInt(indexKey, 0);
    // The number of rewards is itself a valid value and means all are claimed. With 7 rewards, a
    // stored 9 reads as 7 and a stored -1 as 0.
    const int sound = std::clamp(stored, 0, static_cast<int>(rewards.size()));
    if (sound != stored) {
        engine::Log::Error("[Kelvo] bad stored value dbri=" + std::to_string(stored) + ", read as " + std::to_string(sound));
        // Written back so that the next read finds a good value and doesn't log again.
        store.SetInt(indexKey, sound);
    }
    return sound;
}

void DailyBonusManager::SetDailyBonusRewardIndex(int value) {
    engine::SettingsStore::Current().SetInt(indexKey, value);
    engine::SettingsStore::Current().SaveSoon();
}

bool DailyBonusManager::IsDateText(const std::string& text) {
    // The length is tested first, which makes the fixed positions below valid to read.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    // All eight places are digits by now, so stoi cannot throw. The calendar check then refuses
    // days that don't exist, such as 2023-02-29.
    const std::chrono::year_month_day date{std::chrono::year(std::stoi(text.substr(0, 4))),
                                           std::chrono::month(static_cast<unsigned>(std::stoi(text.substr(5, 2)))),
                                           std::chrono::day(static_cast<unsigned>(std::stoi(text.substr(8, 2))))};
    return date.ok();
}

std::string DailyBonusManager::StoredDate() {
    const std::string stored = engine::SettingsStore::Current().GetString(dateKey, neverShown);
    if (stored == neverShown || IsDateText(stored)) return stored;
    engine::Log::Error("[Kelvo] bad stored value dbr=\"" + stored + "\", read as not shown yet");
    return neverShown;
}

namespace {

std::chrono::sys_days DayOf(const std::string& text) {
    // Expects a text IsDateText has accepted. Counting in days makes differences right across
    // months: from 2024-02-28 to 2024-03-02 is 3.
    return std::chrono::year_month_day{std::chrono::year(std::stoi(text.substr(0, 4))),
                                       std::chrono::month(static_cast<unsigned>(std::stoi(text.substr(5, 2)))),
                                       std::chrono::day(static_cast<unsigned>(std::stoi(text.substr(8, 2))))};
}

} // namespace

bool DailyBonusManager::FarAhead(const std::string& lastShown, const std::string& today) {
    if (!IsDateText(lastShown) || !IsDateText(today)) return false;
    // Positive only when the stored date lies after today, so an old date is never far ahead.
    return (DayOf(lastShown) - DayOf(today)).count() > maxDaysAhead;
}

// yyyy-MM-dd texts sort as their days do. A clock set back is not a new day: the next reward waits
// for the first day after the last one shown, so winding the date back and forth gains nothing.
bool DailyBonusManager::IsNewDay(const std::string& lastShown, const std::string& today) {
    if (lastShown == today) return false;
    // The first bonus has no date to compare with. A today that isn't a yyyy-MM-dd text can't be
    // ordered, so any change of it counts as a new day. Otherwise text order decides: 2024-10-01
    // comes after 2024-09-30.
    if (lastShown == neverShown || !IsDateText(today) || today > lastShown) return true;
    // The refusal repeats with every attempt that day, so it is logged only once.
    if (!loggedClockBack) {
        loggedClockBack = true;
        engine::Log::Error("[Kelvo] the date " + today + " is before the last daily bonus shown (" + lastShown +
                           "); the next one comes on a later day");
    }
    return false;
}

bool DailyBonusManager::TryToShowDailyBonus() {
    const BoardSwitch* boards = BoardSwitch::Instance();
    if (boards && boards->CurrentBoardIs(Board::rateMePopup)) return false;
    // Once every reward is claimed the bonus no longer appears.
    if (dailyBonusRewardIndex() >= static_cast<int>(rewards.size())) return false;
    const GameManager* game = GameManager::Instance();
    // A new player sees the first bonus only once the first level is won.
    if (LevelManager::currentLevelID() == 0 && !(game && game->gameWin)) return false;
    // The tiles are brought up to date even when the date checks below decide not to open the
    // board.
    InitDailyBonus();
    const std::string today = engine::DateSource::In(world()).LocalDateText();
    const std::string lastShown = StoredDate();
    // A clock once set far ahead would lock the bonus until that day: once it is corrected, today
    // stands in for the stored date, without a reward, and the next day brings the next one.
    if (FarAhead(lastShown, today)) {
        engine::Log::Info("[Kelvo] the last daily bonus shown (" + lastShown + ") is more than a week after " + today +
                          "; " + today + " is kept instead");
        engine::SettingsStore::Current().SetString(dateKey, today);
        engine::SettingsStore::Current().SaveSoon();
        return false;
    }
    if (!IsNewDay(lastShown, today)) return false;
    // The date is stored on showing, not on collecting. A player who leaves without pressing the
    // button keeps the same index and is offered the same reward on a later day.
    engine::SettingsStore::Current().SetString(dateKey, today);
    engine::SettingsStore::Current().SaveSoon();
    ShowDailyBonus();
    return true;
}

void DailyBonusManager::ShowDailyBonus() {
    // Lifts the block that ButtonGet set at the previous collection.
    blockButton = false;
    if (BoardSwitch* boards = BoardSwitch::Instance()) {
        // Read before ShowBoard replaces it, since GetAnimCor returns to this board.
        backBoard = boards->CurrentBoard();
        boards->ShowBoard(Board::dailyBonus);
    }
    // Only arms a delayed request; the SDK decides again when its timer ends whether an ad may
    // appear.
    if (SDK* ads = SDK::instance) ads->Inters();
}

void DailyBonusManager::InitDailyBonus() {
    if (engine::Image* flash = getAnimHelperImage.Get()) flash->entity().SetActive(false);
    const int claimed = dailyBonusRewardIndex();
    for (size_t i = 0; i < rewards.size(); ++i) {
        engine::Entity* tile = rewards[i].Get();
        if (!tile) continue;
        // The tile's coin text is its child "Coins"; a tile without coins has none.
        engine::Transform* coins = tile->transform().Find("Coins");
        if (engine::Text* amount = coins ? coins->entity().GetComponent<engine::Text>() : nullptr;
            amount && i < rewardCoinsValue.size())
            amount->text = std::to_string(rewardCoinsValue[i]);
        // With 2 claimed, tiles 0 and 1 are hidden and their ticks shown, tile 2 is selected, and
        // the later tiles stay visible without a selection. The lists are matched by index and may
        // be shorter than rewards, hence the size checks.
        const int day = static_cast<int>(i);
        if (i < checkTicks.size())
            if (engine::Entity* tick = checkTicks[i].Get()) tick->SetActive(day < claimed);
        tile->SetActive(day >= claimed);
        if (i < selections.size())
            if (engine::Entity* selection = selections[i].Get()) selection->SetActive(day == claimed);
    }
}

void DailyBonusManager::ButtonGet() {
    if (blockButton) return;
    // Set before anything is paid, so a second press during the animation gains nothing.
    blockButton = true;
    if (BoardSwitch* boards = BoardSwitch::Instance()) boards->HideControlls();
    if (FallingBallSfxManager* sfx = FallingBallSfxManager::Instance())
        sfx->PlaySound(FallingBallSfxManager::ClipType::dailyBonusReward);
    const int n = dailyBonusRewardIndex();
    if (n >= static_cast<int>(rewards.size())) return;
    const auto day = static_cast<size_t>(n);
    // A zero means the day has no coins. The car is tested separately, so one day can give both.
    if (day < rewardCoinsValue.size() && rewardCoinsValue[day] > 0)
        if (CurrencyManager* currency = CurrencyManager::Instance()) currency->AddCoin(rewardCoinsValue[day], false);
    if (day < rewardUnlockCarIDValue.size() && rewardUnlockCarIDValue[day] > 0) {
        if (ShopManager* shop = ShopManager::Instance()) shop->Unlock(rewardUnlockCarIDValue[day]);
        OnCarWon.Raise();
    }
    // The index moves on in the same call that pays, before the animation, so cutting the
    // animation short can't offer the reward again. The routine gets the old number because the
    // stored one already points at the next day.
    SetDailyBonusRewardIndex(n + 1);
    StartRoutine(GetAnimCor(n));
}

engine::Routine DailyBonusManager::GetAnimCor(int claimed) {
    const auto day = static_cast<size_t>(claimed);
    engine::Ref<engine::Image> flash = getAnimHelperImage;
    // The flash is put over the selection while that is still shown, then the tile underneath is
    // swapped for its tick.
    if (engine::Image* image = flash.Get()) {
        if (day < selections.size())
            if (engine::Entity* selection = selections[day].Get())
                image->transform().SetPosition(selection->transform().position());
        image->color.a = 1.0f;
        image->entity().SetActive(true);
    }
    if (day < checkTicks.size())
        if (engine::Entity* tick = checkTicks[day].Get()) tick->SetActive(true);
    if (day < rewards.size())
        if (engine::Entity* tile = rewards[day].Get()) tile->SetActive(false);
    if (day < selections.size())
        if (engine::Entity* selection = selections[day].Get()) selection->SetActive(false);
    // The waits and the fade use real time, so the animation finishes even while game time is
    // stopped.
    co_await engine::WaitForSecondsRealtime(0.1f);
    for (float factor = 0.0f; factor < 1.0f;) {
        // Four units per second make the fade last a quarter of a second, about 15 frames at 60
        // per second. The last step may pass 1, and the min keeps the alpha from going below 0.
        factor += world().clock().unscaledDeltaTime() * 4.0f;
        if (engine::Image* image = flash.Get()) image->color.a = 1.0f - std::min(factor, 1.0f);
        co_await engine::NextFrame();
    }
    if (engine::Image* image = flash.Get()) image->entity().SetActive(false);
    co_await engine::WaitForSecondsRealtime(0.5f);
    if (BoardSwitch* boards = BoardSwitch::Instance()) boards->ShowBoard(backBoard);
    co_await engine::WaitForSecondsRealtime(0.5f);
    // Raised half a second after the earlier board is back, so listeners act with that board
    // already in place.
    OnClosed.Raise();
}

} // namespace Tarvik
