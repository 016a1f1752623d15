#include "content/Content.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace content {

void RegisterContent(engine::World& world) {
    // Until the game's managers move in, the main scene is just the camera over an empty sky.
    world.scenes().Register(mainSceneName, [](engine::World& w, engine::Scene&) {
        engine::Entity& camera = w.CreateEntity("Main Camera");
        camera.transform().SetPosition({0.0f, 30.0f, -40.0f});
        camera.transform().SetEulerAngles({35.0f, 0.0f, 0.0f});
        auto& view = camera.AddComponent<engine::Camera>();
        view.isMain = true;
        view.backgroundColor = {0.55f, 0.78f, 0.95f, 1.0f};
    });
}

} // namespace content
