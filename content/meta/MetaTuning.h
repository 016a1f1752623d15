#pragma once

#include <array>

// The designer's numbers of the car shop and the daily bonus, in one place.
namespace content::MetaTuning {

// Car numbers per shop page: [first, last + 1). The first three tile the bought cars;
// the special page holds cars won only from the daily bonus.
inline constexpr std::array<int, 4> pageMinID = {0, 8, 16, 24};
inline constexpr std::array<int, 4> pageMaxID = {8, 16, 24, 30};
inline constexpr std::array<const char*, 4> pageNameKeys = {"shop.page.common", "shop.page.rare", "shop.page.legendary",
                                                             "shop.page.special"};
// Coins for one random unlock on the page (the special page offers none).
inline constexpr std::array<int, 4> pageUnlockRandomPrice = {500, 1000, 2000, 0};

struct DailyReward {
    int coins;
    int car; // 0: none
};

// One reward per day played; the first claim gives the first entry.
inline constexpr std::array<DailyReward, 7> dailyRewards = {{
    {500, 24},
    {300, 0},
    {400, 0},
    {0, 25},
    {500, 0},
    {600, 0},
    {1000, 26},
}};

} // namespace content::MetaTuning
