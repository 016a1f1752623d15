#include "app/LayoutPrinter.h"

#include "content/MainScene.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/settings/SettingsStore.h"
#include "game/autoplay/LayoutReport.h"
#include "game/core/LevelManager.h"
#include "game/level/ScenePrefabsManager.h"

#include <cstdio>
#include <memory>

namespace app {

int PrintLayout(int level) {
    engine::World world;
    if (!content::LoadMainScene(world, [level](engine::World& w) {
            engine::SettingsStore::In(w).SetInt(Tarvik::LevelManager::levelKey, level);
        }))
        return 1;

    // The level scene is built a frame after it is asked for; cut pieces go at that frame's end.
    Tarvik::ScenePrefabsManager* layout = nullptr;
    for (int frame = 0; frame < 10 && !layout; ++frame) {
        world.Step(1.0 / 60.0);
        layout = world.FindObjectOfType<Tarvik::ScenePrefabsManager>();
    }
    if (!layout) {
        engine::Log::Error("The level scene did not load; no layout to print");
        return 1;
    }
    // The coins are laid out once the level manager reports the load done.
    Tarvik::LevelManager* levels = Tarvik::LevelManager::Instance();
    for (int frame = 0; frame < 10 && levels && !levels->isLevelLoaded; ++frame) world.Step(1.0 / 60.0);
    world.Step(1.0 / 60.0);
    std::printf("%s\n", Tarvik::LayoutReport::Describe(*layout, level).dump(2).c_str());
    return 0;
}

} // namespace app
