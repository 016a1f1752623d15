/*
 * Creates one entity carrying a ScenePrefabsManager and leaves the scene argument unused.
 */
#include "content/level/LevelsScene.h"

#include "game/level/ScenePrefabsManager.h"

namespace content::LevelsScene {

void Build(engine::World& world, engine::Scene&) {
    world.CreateEntity("ScenePrefabsManager").AddComponent<Tarvik::ScenePrefabsManager>();
}

} // namespace content::LevelsScene
