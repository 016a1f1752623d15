#include "game/track/MovingParking.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/VectorMath.h"
#include "engine/render/Renderer.h"
#include "game/core/GameManager.h"

namespace Tarvik {

namespace {

// Below this factor the second material shows the first one's colour.
constexpr float colourSwitchFactor = 0.2f;

} // namespace

// The lot waits for the run. A run that began before this first frame (a level that starts by
// itself) has already let it move, and that is kept.
void MovingParking::Start() {
    if (!running) SetEnabled(false);
}

void MovingParking::Init() {
    trans = &transform();
    CacheColours();
    allowToSetC1 = true;
    if (GameManager* game = joinedGame.Get()) game->OnGameRun.Leave(this, &MovingParking::HandleGameRun);
    joinedGame = GameManager::Instance();
    if (GameManager* game = joinedGame.Get()) game->OnGameRun.Join(this, &MovingParking::HandleGameRun);
}

void MovingParking::CacheColours() {
    auto* renderer = entity().GetComponent<engine::Renderer>();
    if (!renderer || renderer->materials.size() < 2 || !renderer->materials[0]) {
        engine::Log::Error("MovingParking \"" + entity().name() + "\": needs a renderer with 2 materials");
        myMat = nullptr;
        return;
    }
    c0 = renderer->materials[0]->color();
    myMat = renderer->MaterialInstance(1);
    if (myMat) c1 = myMat->color();
}

void MovingParking::HandleGameRun() {
    running = true;
    SetEnabled(true);
}

void MovingParking::Update() {
    if (factor == targetFactor) targetFactor = targetFactor == 1.0f ? 0.0f : 1.0f;
    const float step = speed * world().clock().unscaledDeltaTime();
    factor = engine::Mathf::MoveTowards(factor, targetFactor, step);
    if (engine::Transform* own = trans.Get())
        own->SetLocalPosition(engine::VectorMath::Lerp(pos0, pos1, factor));
    SwitchColour();
}

void MovingParking::SwitchColour() {
    if (allowToSetC1 && factor > colourSwitchFactor) {
        if (myMat) myMat->SetColor(c1);
        allowToSetC1 = false;
    } else if (!allowToSetC1 && factor < colourSwitchFactor) {
        if (myMat) myMat->SetColor(c0);
        allowToSetC1 = true;
    }
}

void MovingParking::OnDestroy() {
    if (GameManager* game = joinedGame.Get()) game->OnGameRun.Leave(this, &MovingParking::HandleGameRun);
}

} // namespace Tarvik
