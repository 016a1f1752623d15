#include "content/main/MainScene.h"

#include "content/main/BoardsBuilder.h"
#include "engine/math/QuaternionMath.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/BoardManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"

namespace content::MainScene {

namespace {

void BuildCamera(engine::World& world) {
    engine::Entity& camera = world.CreateEntity("Main Camera");
    // Behind and above the first platform's spawn point, looking at its lot, until the
    // follow camera takes over.
    const engine::Vector3 spawn{0.0f, -63.0f, 80.0f};
    const engine::Vector3 centre{36.0f, -63.0f, 45.3f};
    const engine::Vector3 eye = spawn + (spawn - centre) * 0.55f + engine::Vector3{0.0f, 62.0f, 0.0f};
    camera.transform().SetPositionAndRotation(eye, engine::QuaternionMath::LookRotation(centre - eye));
    auto& view = camera.AddComponent<engine::Camera>();
    view.isMain = true;
    view.backgroundColor = {0.55f, 0.78f, 0.95f, 1.0f};
}

} // namespace

void Build(engine::World& world, engine::Scene&) {
    BuildCamera(world);
    // The state controller first: the level manager reaches it as it wakes.
    world.CreateEntity("GameManager").AddComponent<Tarvik::GameManager>();
    auto& boards = world.CreateEntity("BoardManager").AddComponent<Tarvik::BoardManager>();

    engine::Entity& canvas = world.CreateEntity("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::RectTransform>();
    engine::Entity& levelEntity = world.CreateEntity("LevelManager");
    auto& levels = levelEntity.AddComponent<Tarvik::LevelManager>();
    BoardsBuilder::Build(world, canvas.transform(), boards, levels);
}

} // namespace content::MainScene
