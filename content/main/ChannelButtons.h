#pragma once

namespace engine {
class World;
}
namespace Tarvik {
class BoardAnim;
class GameManager;
class SDK;
} // namespace Tarvik

namespace content::ChannelButtons {

// The main menu's store-channel elements: the more-games button (its channel
// alone shows it) and the contact element; the ads facade switches them.
void Build(engine::World& world, Tarvik::BoardAnim& mainMenu, Tarvik::GameManager& game, Tarvik::SDK& sdk);

} // namespace content::ChannelButtons
