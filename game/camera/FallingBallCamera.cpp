/*
 * Eases the camera toward a pose that depends on the phase of the level. Handlers joined to
 * LevelManager and GameManager events do not move it themselves: they set the state, the transform
 * to follow, the SET_POS and SET_ROT switches, the fog and the colours. LateUpdate then reads
 * these, finds the pose in the target's frame, fits it to the screen's shape and adds the crash
 * shake on top. Two routines supply the timed parts: the hold at the start of a platform change
 * and the delayed climb after a win.
 */
#include "game/camera/FallingBallCamera.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/PortableMath.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/VectorMath.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "game/cars/CarsCannon.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/presentation/FallingBallColorManager.h"

#include <algorithm>
#include <span>
#include <cmath>

namespace Tarvik {

namespace {

// Share of the remaining way covered in one frame. At speed 2 a 0.016 s frame covers 3.2 percent;
// a 0.6 s hitch would give 1.2, and the cap makes the camera land on its goal instead of
// overshooting.
float Factor(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// Where a pose's line of sight meets the platform's plane (y = 0 in its frame); the pose itself
// when it looks level or up.
engine::Vector3 LookedAt(const engine::Vector3& position, const engine::Quaternion& turn) {
    // Follows the sight line down to height 0. From (0, 100, -100) looking 45 degrees down,
    // forward is about (0, -0.71, 0.71), so the line runs 141 units and ends at the origin.
    const engine::Vector3 forward = turn * engine::Vector3{0.0f, 0.0f, 1.0f};
    if (forward.y > -1e-3f) return position;
    return position + forward * (-position.y / forward.y);
}

// What a pose must show: the platform's rim and the points outside it, with the screen's bands at
// the bottom and top (shares of its height) left to what is drawn over them.
struct Framing {
    float radius;
    // Only a view of the caller's vector, so a Framing must not outlive the call that builds it.
    std::span<const engine::Vector3> points;
    float bottomReserve;
    float topReserve;
};

// How much of the view what must be seen takes from this camera pose: the largest of |x| and |y|
// over its points in normalised screen units (1 is the edge of the free part of the screen); far
// above 1 when a point lies behind the eye.
float Fill(const engine::Vector3& eye, const engine::Quaternion& turn, const Framing& framing, float tanHalfFov,
           float aspect) {
    // Samples 15 degrees apart; between two of them the real rim bulges out by less than 1 percent
    // of the radius.
    constexpr int rimPoints = 24;
    const engine::Quaternion back = glm::inverse(turn);
    // The free band's edges in normalised units: -1 + 2 * bottom share below, 1 - 2 * top share above.
    const float below = std::max(1.0f - 2.0f * framing.bottomReserve, 0.1f);
    // With 0.1 reserved, the free half of the screen shrinks from 1 to 0.8, so a point at y = 0.4
    // counts as 0.5. The floor of 0.1 keeps the division below positive when a reserve reaches
    // half the screen or more.
    const float above = std::max(1.0f - 2.0f * framing.topReserve, 0.1f);
    float fill = 0.0f;
    auto take = [&](const engine::Vector3& point) {
        const engine::Vector3 seen = back * (point - eye);
        // Dividing by a depth near zero or negative would give a huge or mirrored position, so one
        // such point ends the whole measurement with 1e6.
        if (seen.z <= 1e-3f) return false;
        // The band is not centred: its middle is where the pose looks, each side measured to its own edge.
        const float y = seen.y / (seen.z * tanHalfFov);
        fill = std::max({fill, std::fabs(seen.x) / (seen.z * tanHalfFov * aspect), y < 0.0f ? -y / below : y / above});
        return true;
    };
    for (int i = 0; i < rimPoints; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(rimPoints);
        if (!take({framing.radius * engine::PortableMath::Cos(angle), 0.0f, framing.radius * engine::PortableMath::Sin(angle)})) return 1e6f;
    }
    for (const engine::Vector3& point : framing.points)
        if (!take(point)) return 1e6f;
    return fill;
}

} // namespace

// The managers joined here are remembered in joinedGame and joinedLevels, so OnDestroy leaves the
// same objects it joined, whatever Instance() returns by then. A manager that is missing now is
// not joined later.
void FallingBallCamera::Start() {
    trans = &transform();
    targetTrans = nullptr;
    state = State::mainMenu;
    joinedLevels = LevelManager::Instance();
    if (LevelManager* levels = joinedLevels.Get()) {
        levels->OnLevelLoadStarts.Join(this, &FallingBallCamera::HandleLevelLoadStarts);
        levels->OnLevelLoadIsDone.Join(this, &FallingBallCamera::HandleLevelLoadIsDone);
        levels->OnLevelNextChunk.Join(this, &FallingBallCamera::HandleLevelNextChunk);
    }
    joinedGame = GameManager::Instance();
    if (GameManager* game = joinedGame.Get()) {
        game->OnGameOver.Join(this, &FallingBallCamera::HandleGameOver);
        game->OnGameWin.Join(this, &FallingBallCamera::HandleGameWin);
        game->OnGameRun.Join(this, &FallingBallCamera::HandleLevelRun);
        game->OnStartTransitToAnotherPlatform.Join(this, &FallingBallCamera::HandleStartTransitionToAnotherPlatform);
        game->OnEndTransitToAnotherPlatform.Join(this, &FallingBallCamera::HandleEndTransitionToAnotherPlatform);
    }
}

void FallingBallCamera::OnDestroy() {
    if (GameManager* game = joinedGame.Get()) {
        game->OnGameOver.LeaveAll(this);
        game->OnGameWin.LeaveAll(this);
        game->OnGameRun.LeaveAll(this);
        game->OnStartTransitToAnotherPlatform.LeaveAll(this);
        game->OnEndTransitToAnotherPlatform.LeaveAll(this);
    }
    if (LevelManager* levels = joinedLevels.Get()) {
        levels->OnLevelLoadStarts.LeaveAll(this);
        levels->OnLevelLoadIsDone.LeaveAll(this);
        levels->OnLevelNextChunk.LeaveAll(this);
    }
}

void FallingBallCamera::Debug(const char* line) const {
    if (showDebug) engine::Log::Error(line);
}

void FallingBallCamera::SetFog(float start, float end) {
    engine::RenderSettings& settings = engine::RenderSettings::Of(world());
    settings.fogStartDistance = start;
    settings.fogEndDistance = end;
}

// Clear colour and fog share one colour, so that distant geometry fades into the background
// without a visible edge.
void FallingBallCamera::SetColors(const engine::Color& color) {
    if (auto* view = entity().GetComponent<engine::Camera>()) view->backgroundColor = color;
    engine::RenderSettings::Of(world()).fogColor = color;
}

// Undoes what a win left behind: the guard in HandleGameWin and the far fog. The state stays as it
// is until the load is done, so after a win the camera keeps its top-down view meanwhile.
void FallingBallCamera::HandleLevelLoadStarts() {
    Debug("Camera :: HandleLevelLoadStarts");
    gameWin = false;
    SetFog(fogStart, fogEnd);
}

void FallingBallCamera::HandleLevelLoadIsDone() {
    Debug("Camera :: HandleLevelLoadIsDone");
    CarsCannon* cannon = CarsCannon::Instance();
    targetTrans = cannon ? cannon->CurrentCameraTarget() : nullptr;
    state = State::mainMenu;
    if (FallingBallColorManager* colors = FallingBallColorManager::Instance()) SetColors(colors->FogColorMainMenu());
    // A transition still running would go on switching SET_POS and SET_ROT in the new level. Since
    // it may be stopped in the middle of its hold, both switches are raised by hand afterwards.
    if (transitRoutine) StopRoutine(transitRoutine);
    transitRoutine = 0;
    SET_POS = SET_ROT = true;
}

// Moves nothing: the target changes when the transition starts and ends.
void FallingBallCamera::HandleLevelNextChunk() {
    Debug("Camera :: HandleLevelNextChunk");
}

void FallingBallCamera::HandleGameOver() {
    Debug("Camera :: HandleGameOver");
    // The crash may come while a transition holds the camera still or after it has come to rest,
    // so following is switched on again.
    SET_POS = SET_ROT = true;
    state = State::gameOver;
    shakeLeft = crashShakeSeconds;
}

void FallingBallCamera::HandleGameWin() {
    Debug("Camera :: HandleGameWin");
    // A repeated win event must not start a second climb; the flag is cleared when the next level
    // starts loading.
    if (gameWin) return;
    gameWin = true;
    StartRoutine(GameWinCor());
}

void FallingBallCamera::HandleLevelRun() {
    Debug("Camera :: HandleLevelRun");
    state = State::gamePlay;
    if (FallingBallColorManager* colors = FallingBallColorManager::Instance()) SetColors(colors->FogColorGameplay());
    SET_POS = SET_ROT = true;
}

void FallingBallCamera::HandleStartTransitionToAnotherPlatform() {
    Debug("Camera :: HandleStartTransitionToAnotherPlatform");
    if (CarsCannon* cannon = CarsCannon::Instance()) {
        engine::Transform* next = cannon->NextCameraTarget();
        // On the last platform there is no next target, so the camera stays with the current one.
        targetTrans = next ? next : cannon->CurrentCameraTarget();
    }
    state = State::transitToNextChunk;
    // Follow raises this speed during every transition, so it must start again from the state's
    // own value, or each change of platform would begin as fast as the last one ended.
    transitCameraSpeed = stateSpeed[static_cast<size_t>(State::transitToNextChunk)];
    if (transitRoutine) StopRoutine(transitRoutine);
    transitRoutine = StartRoutine(TransitionCor());
}

void FallingBallCamera::HandleEndTransitionToAnotherPlatform() {
    Debug("Camera :: HandleEndTransitionToAnotherPlatform");
    CarsCannon* cannon = CarsCannon::Instance();
    targetTrans = cannon ? cannon->CurrentCameraTarget() : nullptr;
    // Without a target the state is left alone; Follow does nothing then anyway.
    if (targetTrans) state = State::gamePlay;
}

// With the default delay of 1 s the camera holds for 1 s, follows for 6 s and then rests where it
// is. It rests until a level load, a run, a crash or another transition raises the switches again.
// Clearing the id at the end keeps handlers from stopping a routine that is over.
engine::Routine FallingBallCamera::TransitionCor() {
    SET_POS = SET_ROT = false; // hold still while the first cars leave
    co_await engine::WaitForSecondsRealtime(transitCameraDelay);
    SET_POS = SET_ROT = true;
    co_await engine::WaitForSecondsRealtime(6.0f);
    SET_POS = SET_ROT = false;
    transitRoutine = 0;
}

engine::Routine FallingBallCamera::GameWinCor() {
    co_await engine::WaitForSecondsRealtime(0.75f);
    CarsCannon* cannon = CarsCannon::Instance();
    gameWinTargetPos = cannon ? cannon->GetSceneCenterPos() : engine::Vector3{0.0f};
    gameWinTargetPos.y = 360.0f;
    // Seen from height 360, ground at height 0 straight below lies in front of the default fog
    // start of 380. The gameplay fog from 150 to 420 would cover most of it.
    SetFog(fogStartGameWin, fogEndGameWin);
    if (cannon) cannon->DisableRoadInForFirstPlatform();
    // No wait stands between this and the rotation below, so Follow cannot see the new state with
    // an old goal.
    state = State::gameWin;
    winRotEuler = engine::QuaternionMath::EulerAngles(transform().rotation());
    // A pitch of 90 looks straight down; the other two angles keep what the camera had when the
    // climb began.
    winRotEuler.x = 90.0f;
}

void FallingBallCamera::Shake(engine::Transform& camera, float dt) {
    if (shakeLeft <= 0.0f || crashShakeSeconds <= 0.0f) return;
    // Counted down before the strength is worked out, so the last shaken frame has strength 0 and
    // ends without a jump. With the defaults, 0.3 s left gives 0.7 * 0.3 / 0.4 = 0.525 units.
    shakeLeft = std::max(0.0f, shakeLeft - dt);
    const float strength = crashShakeAmplitude * shakeLeft / crashShakeSeconds;
    // Two unrelated fast wobbles along the view's right and up read as a jolt, not a sway.
    const float t = crashShakeSeconds - shakeLeft;
    shakeOffset = camera.right() * (strength * engine::PortableMath::Sin(t * 97.0f)) + camera.up() * (strength * engine::PortableMath::Sin(t * 71.0f + 1.3f));
    camera.SetPosition(camera.position() + shakeOffset);
}

// Measures how full the pose looks on the reference shape, then searches for the distance that
// looks as full on this one. On the reference shape itself the result is about 1.
float FallingBallCamera::FitScale(State state, float aspect) const {
    const size_t index = static_cast<size_t>(state);
    if (platformRadius <= 0.0f || aspect <= 0.0f || referenceAspect <= 0.0f || state == State::gameWin) return 1.0f;
    // Keyed by state and aspect alone: a changed pose, radius, field of view or point list takes
    // effect only once one of those two changes. The initial fittedState is gameWin, which
    // returned above, so the first fit is computed.
    if (state == fittedState && aspect == fittedAspect) return fittedScale;
    const auto* view = entity().GetComponent<engine::Camera>();
    const float tanHalfFov = engine::PortableMath::Tan((view ? view->fieldOfView : 60.0f) * 0.5f * 3.14159265f / 180.0f);
    const engine::Quaternion turn = engine::QuaternionMath::Euler(deltaRot[index]);
    const engine::Vector3 centre = LookedAt(deltaPos[index], turn);
    const engine::Vector3 away = deltaPos[index] - centre;
    const Framing framing{platformRadius, keepInView, bottomReserve, topReserve};
    auto fillAt = [&](float scale, float shape) { return Fill(centre + away * scale, turn, framing, tanHalfFov, shape); };
    const float wanted = fillAt(1.0f, referenceAspect);
    float scale = 1.0f;
    if (wanted < 100.0f && glm::length(away) > 0.0f) { // not for a pose that has the rim behind it
        // Moving out shrinks the platform on screen: halve the interval until the fill matches.
        float low = 0.2f, high = 8.0f;
        // Still too full at mid means the camera must go further out, so low rises; otherwise high
        // drops. The first mid is 4.1, and 32 halvings shrink the interval of 7.8 below what a
        // float can tell apart. A screen needing more than 8 or less than 0.2 gets that limit.
        for (int step = 0; step < 32; ++step) {
            const float mid = 0.5f * (low + high);
            (fillAt(mid, aspect) > wanted ? low : high) = mid;
        }
        scale = high;
    }
    fittedState = state;
    fittedAspect = aspect;
    fittedScale = scale;
    return scale;
}

engine::Vector3 FallingBallCamera::FittedOffset(State state, float aspect) const {
    const size_t index = static_cast<size_t>(state);
    const float scale = FitScale(state, aspect);
    // Exactly 1 means that no fitting was done, and the pose is used as set.
    if (scale == 1.0f) return deltaPos[index];
    const engine::Vector3 centre = LookedAt(deltaPos[index], engine::QuaternionMath::Euler(deltaRot[index]));
    return centre + (deltaPos[index] - centre) * scale;
}

void FallingBallCamera::LateUpdate() {
    const float dt = world().clock().unscaledDeltaTime();
    engine::Transform& camera = transform();
    camera.SetPosition(camera.position() - shakeOffset);
    // Shake returns early once its time is up, without touching this. Left uncleared, the last
    // offset would be taken off again every frame and the camera would creep away.
    shakeOffset = engine::Vector3{0.0f};
    Follow(camera, dt);
    Shake(camera, dt);
}

void FallingBallCamera::Follow(engine::Transform& camera, float dt) {
    // Handled before the target is looked up, because the climb goes to a fixed world position and
    // needs no platform.
    if (state == State::gameWin) {
        const float f = Factor(dt * stateSpeed[static_cast<size_t>(State::gameWin)]);
        camera.SetPosition(engine::VectorMath::Lerp(camera.position(), gameWinTargetPos, f));
        camera.SetRotation(engine::QuaternionMath::Nlerp(camera.rotation(),
                                                         engine::QuaternionMath::Euler(winRotEuler), f));
        return;
    }
    engine::Transform* target = targetTrans.Get();
    if (!target) return;
    const size_t index = static_cast<size_t>(state);
    GameManager* game = joinedGame.Get();
    // Read from the game, not from the camera's own state, so the pose and the speed can switch at
    // different moments.
    const bool inTransit = game && game->transitionToAnotherPlatform;
    if (SET_POS) {
        const auto* view = entity().GetComponent<engine::Camera>();
        const engine::Vector3 goal = target->TransformPoint(FittedOffset(state, view ? view->aspect() : referenceAspect));
        if (inTransit) {
            camera.SetPosition(engine::VectorMath::Lerp(camera.position(), goal, Factor(dt * transitCameraSpeed)));
            // Grows only while the camera really moves, not during the hold. From 1 at 4 per
            // second it is 3 after half a second, so the camera starts gently and still catches
            // up.
            transitCameraSpeed += transitCameraSpeedAcceleration * dt;
        } else {
            camera.SetPosition(engine::VectorMath::Lerp(camera.position(), goal, Factor(dt * stateSpeed[index])));
        }
    }
    if (SET_ROT) {
        const engine::Quaternion goal = target->rotation() * engine::QuaternionMath::Euler(deltaRot[index]);
        const float rate = inTransit ? transitCameraSpeed : stateSpeed[index];
        camera.SetRotation(engine::QuaternionMath::Nlerp(camera.rotation(), goal, Factor(dt * rate)));
    }
}

} // namespace Tarvik
