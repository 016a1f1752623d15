#include "content/Content.h"

#include "content/cars/CarTemplate.h"
#include "content/effects/Effects.h"
#include "content/level/LevelsScene.h"
#include "content/level/PlatformTemplate.h"
#include "content/main/MainScene.h"
#include "engine/core/World.h"

namespace content {

void RegisterContent(engine::World& world) {
    world.scenes().Register(MainScene::name, MainScene::Build);
    world.scenes().Register(LevelsScene::name, LevelsScene::Build);
    PlatformTemplate::Register(world);
    CarTemplate::Register(world);
    Effects::Register(world);
}

} // namespace content
