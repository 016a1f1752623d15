/*
 * Keeps the player's texts in one constant table and gives it out in two ways: as a read-only view
 * and as the set installed in the engine's text store. Both use the same array, so they cannot
 * disagree. The array's size is written out, so a new entry needs the count raised with it: one
 * entry too many does not compile, while a count set too high leaves empty entries at the end.
 * Some keys carry the same words, such as the garage title in the menu and in the shop, so each
 * place can be reworded alone.
 */
#include "game/text/PlayerTexts.h"

#include <array>

namespace Tarvik::PlayerTexts {

namespace {

// One entry a line: {key, Chinese, English}; tools/texts/texts.py reads this table for the font cut
// and for docs/texts.md, so keep each entry on one line. "{n}" is a number filled in by the caller.
constexpr std::array<engine::Texts::Entry, 75> table{{
    // The main menu.
    {"menu.tap_to_start", "点击屏幕开始", "Tap to start"},
    {"menu.sound", "音效", "Sound"},
    {"menu.vibration", "振动", "Vibrate"},
    {"menu.switch_on", "开", "On"},
    {"menu.switch_off", "关", "Off"},
    {"menu.garage", "车库", "Garage"},
    {"menu.coins_for_video", "+300\n看视频", "+300\nWatch ad"},
    {"menu.more_games", "更多\n游戏", "More\ngames"},
    {"menu.contact_us", "联系\n我们", "Contact\nus"},
    {"menu.first_hint", "点一下发一辆，避开火车", "Tap to send a car. Dodge the trains!"},
    {"menu.first_hint_short", "点一下发一辆", "Tap to send a car."},
    {"menu.loading", "加载中", "Loading"},
    {"menu.please_wait", "请稍候", "Please wait"},
    {"level.label", "关卡 {n}", "Level {n}"},
    // The continue popup after a crash.
    {"continue.level", "关卡{n}", "Level {n}"},
    {"continue.progress", "完成{n}%", "{n}% done"},
    {"continue.ask", "继续游戏？", "Continue?"},
    {"continue.hint", "看段视频接着开", "Resume with a video"},
    {"continue.resume", "▶ 看视频继续", "▶ Continue"},
    {"continue.stats_title", "本局成绩", "This run"},
    {"continue.parked", "停好的车", "Parked"},
    {"continue.no_thanks", "不用了，重新开始", "No thanks, restart"},
    {"continue.no_ads", "免广告", "No ads"},
    {"stats.near_misses", "惊险擦过", "Near misses"},
    {"stats.coins", "金币", "Coins"},
    // The result screen after a win.
    {"result.title", "过关！", "Cleared!"},
    {"result.score", "得分", "Score"},
    {"result.new_best", "新纪录！", "New best!"},
    {"result.cars", "车辆", "Cars"},
    {"result.double_coins", "▶ 金币翻倍", "▶ Double coins"},
    {"result.coins_value", "+{n}", "+{n}"},
    {"result.new_car", "新车可以解锁了！", "A new car is ready to unlock!"},
    {"result.next_level", "下一关", "Next level"},
    // Captions over the play.
    {"play.near_miss", "惊险擦过！", "Near miss!"},
    {"play.bonus_level", "奖励关卡", "Bonus level"},
    {"praise.0", "哇哦!", "Wow!"},
    {"praise.1", "很好!", "Nice!"},
    {"praise.2", "真棒!", "Great!"},
    {"praise.3", "完美!", "Perfect!"},
    {"praise.4", "太完美了", "Flawless!"},
    {"praise.5", "难以置信", "Incredible!"},
    // The shop.
    {"shop.title", "车库", "Garage"},
    {"shop.page.common", "普通", "Common"},
    {"shop.page.rare", "稀有", "Rare"},
    {"shop.page.legendary", "传奇", "Legendary"},
    {"shop.page.special", "特别", "Special"},
    {"shop.multiplier", "增加 X{n}", "Bonus x{n}"},
    {"shop.random_unlock", "随机解锁", "Random unlock"},
    {"shop.special_from_daily", "这些车来自每日奖励", "These cars come from the daily bonus"},
    {"shop.coins_for_video", "+300\n看视频", "+300\nWatch ad"},
    {"shop.back", "返回", "Back"},
    {"shop.no_video", "暂无视频", "No video right now"},
    // The daily bonus.
    {"daily.title", "每日奖励", "Daily bonus"},
    {"daily.day", "第{n}天", "Day {n}"},
    {"daily.new_car", "+新车", "+New car"},
    {"daily.claimed", "已领取", "Claimed"},
    {"daily.claim", "领取", "Claim"},
    // The rate-me popup.
    {"rate.title", "喜欢这个游戏吗？", "Enjoying the game?"},
    {"rate.ask", "给我们打个分吧", "Please rate us!"},
    {"rate.like", "喜欢", "Love it"},
    {"rate.dislike", "不喜欢", "Not really"},
    // The simulated host app's overlays and its exit dialog.
    {"host.ad_mark", "广告", "Ad"},
    {"host.banner", "横幅广告 · 模拟", "Banner ad · simulated"},
    {"host.close", "关闭", "Close"},
    {"host.video_title", "广告", "Ad"},
    {"host.video", "激励视频 · 模拟", "Rewarded video · simulated"},
    {"host.video_note", "看完视频即可获得奖励，提前关闭没有奖励", "Watch to the end for the reward. Closing early gives nothing."},
    {"host.video_countdown", "{n} 秒后获得奖励", "Reward in {n} s"},
    {"host.interstitial_title", "广告", "Ad"},
    {"host.interstitial", "插屏广告 · 模拟", "Interstitial ad · simulated"},
    {"host.interstitial_countdown", "{n} 秒后自动关闭", "Closes in {n} s"},
    {"host.more_games", "应用商店 · 更多游戏（模拟）", "App store · more games (simulated)"},
    {"host.exit_ask", "退出游戏？", "Quit the game?"},
    {"host.exit_yes", "退出", "Quit"},
    {"host.exit_no", "继续游戏", "Keep playing"},
}};

} // namespace

// The array turns into a span, a pointer and a length of 75, without copying an entry. The table
// lives as long as the program, so a caller may keep the span. Because the table is constexpr it
// is ready before any code runs, and this may be called even while other globals are being set up.
// The table's name is local to this file, so other code reaches the entries through here.
std::span<const engine::Texts::Entry> Table() { return table; }

// Nothing here runs by itself: the table reaches the text store when this is called, so the call
// belongs before the first lookup of a text. The whole table goes over in one call, both languages
// together. Its static lifetime means that it outlives whatever the store keeps of it.
void Install() { engine::Texts::Install(table); }

} // namespace Tarvik::PlayerTexts
