#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Tarvik {

class GameManager;
class LevelManager;

// Places the main camera for every phase of a level: it follows the current platform (the
// next one while the cars move over) in the pose of its state, and climbs to a top-down view
// of the whole level after a win. Everything runs on real time.
class FallingBallCamera : public engine::Component {
public:
    enum class State : std::int32_t { mainMenu = 0, gamePlay = 1, gameOver = 2, gameWin = 3, transitToNextChunk = 4 };
    static constexpr int stateCount = 5;

    bool showDebug = false;
    engine::Ref<engine::Transform> trans;
    engine::Ref<engine::Transform> targetTrans;
    float fogStart = 150.0f;
    float fogEnd = 420.0f;
    float fogStartGameWin = 380.0f;
    float fogEndGameWin = 900.0f;
    State state = State::mainMenu;
    std::array<engine::Vector3, stateCount> deltaPos{};
    std::array<engine::Vector3, stateCount> deltaRot{};
    std::array<float, stateCount> stateSpeed{2.0f, 2.0f, 2.0f, 1.0f, 1.0f};
    float transitCameraSpeed = 1.0f;
    float transitCameraSpeedAcceleration = 4.0f;
    float transitCameraDelay = 1.0f;
    engine::Vector3 gameWinTargetPos{0.0f};
    bool gameWin = false;
    engine::Vector3 winRotEuler{0.0f};
    bool SET_POS = true;
    bool SET_ROT = true;
    // A crash shakes the view: seconds of real time, and the largest offset in world units, dying away.
    float crashShakeSeconds = 0.4f;
    float crashShakeAmplitude = 0.7f;

    // The platform's outer edge about its centre (world units) and the screen shape the poses were
    // set for. On other shapes each pose moves along its line of sight until the platform fills the
    // screen as it does there: further out on narrow screens, closer in on wide ones. 0: as set.
    float platformRadius = 0.0f;
    float referenceAspect = 9.0f / 16.0f;
    // Points outside the rim that must stay in view too (the front of the queue, the barrier's
    // light), in the platform's frame; and the shares of the screen's height, at the bottom and at
    // the top, that the banner and the progress bar take, which the fitted view keeps them out of.
    std::vector<engine::Vector3> keepInView;
    float bottomReserve = 0.0f;
    float topReserve = 0.0f;

    // How far (a factor on the pose's distance to the point it looks at) the pose of `state` is
    // moved out for this screen's aspect.
    float FitScale(State state, float aspect) const;
    // The goal position of a pose in the followed platform's frame, fitted to the aspect.
    engine::Vector3 FittedOffset(State state, float aspect) const;

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void HandleLevelLoadStarts();
    void HandleLevelLoadIsDone();
    void HandleLevelNextChunk();
    void HandleGameOver();
    void HandleGameWin();
    void HandleLevelRun();
    void HandleStartTransitionToAnotherPlatform();
    void HandleEndTransitionToAnotherPlatform();
    engine::Routine TransitionCor();
    engine::Routine GameWinCor();
    void Debug(const char* line) const;
    void SetFog(float start, float end);
    // The main camera's clear colour and the fog colour.
    void SetColors(const engine::Color& color);

    engine::Ref<GameManager> joinedGame;
    engine::Ref<LevelManager> joinedLevels;
    engine::RoutineId transitRoutine = 0;
    // The shake rides on top of the follow: taken off before the follow moves, put back after.
    engine::Vector3 shakeOffset{0.0f};
    float shakeLeft = 0.0f;
    void Follow(engine::Transform& camera, float dt);
    void Shake(engine::Transform& camera, float dt);

    // The last fit, kept while the state and the screen's shape stay.
    mutable State fittedState = State::gameWin;
    mutable float fittedAspect = 0.0f;
    mutable float fittedScale = 1.0f;
};

} // namespace Tarvik
