/*
 * Watches the game after each step, remembers when the first crash was seen and asks the world to
 * quit once the delay has passed since then.
 */
#include "app/CrashShot.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/presentation/ExplosionManager.h"

#include <cmath>
#include <string>

namespace app {

void CrashShot::AfterStep(engine::World& world) {
    const double now = world.clock().timeAsDouble();
    if (!crashedAt) {
        const Tarvik::GameManager* game = Tarvik::GameManager::Instance();
        const Tarvik::ExplosionManager* explosions = Tarvik::ExplosionManager::Instance();
        // While a manager is missing nothing is noted, and the next step looks again.
        if (!game || !game->gameOver || !explosions) return;
        // Set before the camera is looked up, so without a camera the log line is missing but the
        // countdown still runs. A crash at 12.5 with a delay of 2 quits at the first step from
        // 14.5 on.
        crashedAt = now;
        if (const engine::Camera* camera = world.FindObjectOfType<engine::Camera>()) {
            const engine::Vector3 at = camera->WorldToScreenPoint(explosions->lastCrashPosition);
            // From the top left, as image files count their rows.
            engine::Log::Info("Crash at window pixel " + std::to_string(std::lround(at.x)) + " " +
                              std::to_string(std::lround(static_cast<float>(world.screen().height) - at.y)));
        }
    }
    if (now - *crashedAt >= delay) world.RequestQuit();
}

} // namespace app
