/*
 * Hands the world the build functions of the game's scenes and templates, after filling the text
 * table. Running a builder is left to whoever later loads a scene or asks for a template.
 */
#include "content/Content.h"

#include "content/cars/CarTemplate.h"
#include "content/effects/Effects.h"
#include "content/level/LevelsScene.h"
#include "content/level/PlatformTemplate.h"
#include "content/main/MainScene.h"
#include "content/scoring/CoinTemplate.h"
#include "content/scoring/RivalLabels.h"
#include "content/scoring/ScoringUi.h"
#include "engine/core/World.h"
#include "game/text/PlayerTexts.h"

namespace content {

void RegisterContent(engine::World& world) {
    // The boards read their words from the table as they are built.
    Tarvik::PlayerTexts::Install();
    // LoadMainScene asks for mainSceneName, so MainScene::name must hold the same text.
    world.scenes().Register(MainScene::name, MainScene::Build);
    world.scenes().Register(LevelsScene::name, LevelsScene::Build);
    PlatformTemplate::Register(world);
    CarTemplate::Register(world);
    Effects::Register(world);
    CoinTemplate::Register(world);
    ScoringUi::Register(world);
    RivalLabels::Register(world);
}

} // namespace content
