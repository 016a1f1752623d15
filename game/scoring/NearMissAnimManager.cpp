/*
 * Answers a near miss with a horn at once, and with a caption and a count after a short wait in a
 * coroutine. Each new near miss restarts that wait, so a burst ends in one caption and one count.
 * The crash calls stop the wait before it scores. The pending car and the last scored car are kept
 * apart, so a caption is withdrawn only for its own car.
 */
#include "game/scoring/NearMissAnimManager.h"

#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "game/core/InstanceLookup.h"
#include "game/presentation/FallingBallSfxManager.h"
#include "game/scoring/CurrencyManager.h"
#include "game/scoring/NearMissTxtAnim.h"

namespace Tarvik {

NearMissAnimManager* NearMissAnimManager::Instance() {
    static engine::Ref<NearMissAnimManager> cache;
    return FindInstance(cache, "NearMissAnimManager");
}

void NearMissAnimManager::Start() {
    BuildPool();
}

void NearMissAnimManager::BuildPool() {
    txtsBufor.clear();
    engine::Entity* first = firstObject.Get();
    NearMissTxtAnim* firstCaption = first ? first->GetComponent<NearMissTxtAnim>() : nullptr;
    if (!firstCaption) {
        engine::Log::Error("[Kelvo] NearMissAnimManager has no caption template (firstObject)");
        return;
    }
    // The template is itself the first caption of the pool, so the loop below starts at 1 and a
    // length of 1 makes no copies.
    txtsBufor.push_back(firstCaption);
    const engine::Vector3 place = first->transform().localPosition();
    for (int i = 1; i < buforLength; ++i)
        if (engine::Entity* copy = world().Instantiate(*first, first->transform().parent()))
            if (NearMissTxtAnim* caption = copy->GetComponent<NearMissTxtAnim>()) {
                copy->transform().SetLocalPosition(place);
                txtsBufor.push_back(caption);
            }
    // Init waits until every copy exists, so the copies are taken from the template as it was
    // before its own Init.
    for (NearMissTxtAnim* caption : txtsBufor) caption->Init();
}

void NearMissAnimManager::ShowNearMiss(const void* by) {
    StopAllRoutines();
    pendingBy = by;
    using Clip = FallingBallSfxManager::ClipType;
    const int horn = engine::Random::Range(0, 3);
    if (FallingBallSfxManager* sfx = FallingBallSfxManager::Instance()) {
        if (horn == 0) sfx->PlaySound(Clip::trainHorn1, 0.1f, 1.0f);
        else if (horn == 1) sfx->PlaySound(Clip::trainHorn2, 0.1f, 1.0f);
        else sfx->PlaySound(Clip::trainHorn3, 0.15f, 1.0f);
    }
    StartRoutine(ShowNearMissCor());
}

void NearMissAnimManager::CancelNearMiss() {
    StopAllRoutines();
}

void NearMissAnimManager::HideAllForCrash() {
    CancelNearMiss();
    for (NearMissTxtAnim* caption : txtsBufor)
        if (caption->entity().activeSelf()) caption->entity().SetActive(false);
}

void NearMissAnimManager::WithdrawNearMiss(const void* by) {
    // This drops the pending near miss whichever car it belongs to; the tag decides only about a
    // caption already scored.
    CancelNearMiss();
    if (!by || by != countedBy) return;
    countedBy = nullptr;
    if (countedCaption && countedCaption->entity().activeSelf()) countedCaption->entity().SetActive(false);
}

engine::Routine NearMissAnimManager::ShowNearMissCor() {
    co_await engine::WaitForSecondsRealtime(0.1f);
    // The tag moves over only after the wait, so until then a withdrawal still finds the car
    // scored before.
    countedBy = pendingBy;
    countedCaption = nullptr;
    if (!txtsBufor.empty()) {
        if (buforIndex >= static_cast<int>(txtsBufor.size())) buforIndex = 0;
        countedCaption = txtsBufor[static_cast<size_t>(buforIndex)];
        countedCaption->Show();
        // With one caption this gives (0 + 1) % 1 = 0, so the same caption starts again each time.
        buforIndex = (buforIndex + 1) % static_cast<int>(txtsBufor.size());
    }
    // Outside the pool check, so a near miss still counts when there is no caption to show.
    if (CurrencyManager* currency = CurrencyManager::Instance()) currency->AddNearMiss(1);
}

} // namespace Tarvik
