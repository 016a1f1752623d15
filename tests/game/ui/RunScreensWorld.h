#pragma once

#include "content/MainScene.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/device/DateSource.h"
#include "engine/host/ScriptedHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "game/autoplay/Finger.h"
#include "game/cars/CarsCannon.h"
#include "game/host/SDK.h"
#include "game/scoring/CurrencyManager.h"
#include "game/ui/ContinueGameController.h"
#include "game/ui/GuiRectAnim.h"
#include "game/ui/ResultScreenController.h"
#include "tests/game/core/MainSceneWorld.h"

#include <memory>

namespace Tarvik::testing {

// The real main scene with a scripted host, for the boards at the ends of a run. Buttons are
// pressed where they stand on the screen, as a finger would.
class RunScreensWorld : public MainSceneWorld {
protected:
    using Board = BoardManager::Board;

    explicit RunScreensWorld(int savedLevel = 0) : MainSceneWorld(savedLevel) {
        engine::UiInput::Install(world);
        // Today's daily bonus is taken and the rate-me popup answered: the run's own boards stay up.
        content::SkipStartUpPopups(world);
        host = &static_cast<engine::ScriptedHost&>(
            world.services().Own<engine::HostBridge>(std::make_unique<engine::ScriptedHost>()));
        popup = ContinueGameController::Instance();
        result = ResultScreenController::Instance();
        cannon = CarsCannon::Instance();
        currency = CurrencyManager::Instance();
    }

    engine::RecordingAudioBackend& Audio() {
        return static_cast<engine::RecordingAudioBackend&>(engine::AudioBackend::In(world));
    }

    // Whether the element has slid in and its button takes presses.
    static bool IsUp(const GuiRectAnim* anim) {
        if (!anim || !anim->show || anim->enabled() || !anim->entity().activeInHierarchy()) return false;
        const engine::Button* button = anim->myButton.Get();
        return !button || button->interactable;
    }

    void PressOnScreen(const GuiRectAnim& anim) {
        Finger finger;
        const engine::Vector2 at = Finger::CentreOf(*anim.trans);
        finger.Tap(world, at);
        Step();
        finger.Tap(world, at);
        Step();
    }

    // Tap to play once the launcher has put up the main menu and opened input.
    void StartRun() {
        for (int i = 0; i < 600 && !boards->CurrentBoardIs(Board::mainMenu); ++i) Step();
        StepSeconds(0.7);
        Press(540.0f, 960.0f);
        Step(2);
        Release();
        Step();
    }

    void SetVideoReady(bool ready) {
        host->SetBool("getVideoFlag", ready);
        SDK::instance->IsVideo();
    }

    engine::ScriptedHost* host = nullptr;
    ContinueGameController* popup = nullptr;
    ResultScreenController* result = nullptr;
    CarsCannon* cannon = nullptr;
    CurrencyManager* currency = nullptr;
};

} // namespace Tarvik::testing
