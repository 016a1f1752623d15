#pragma once

#include "engine/text/Texts.h"

#include <span>

namespace Tarvik::PlayerTexts {

// Every text the player reads in the game, by key, in Chinese and in English (the page's own
// messages are in web/texts.js: the page shows them before the game has loaded).
std::span<const engine::Texts::Entry> Table();
// Installs the table as the texts the game reads; safe to call more than once.
void Install();

} // namespace Tarvik::PlayerTexts
