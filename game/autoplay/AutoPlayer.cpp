#include "game/autoplay/AutoPlayer.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/math/QuaternionMath.h"
#include "engine/render/MeshRenderer.h"
#include "game/cars/Car.h"
#include "game/cars/CarsCannon.h"
#include "game/core/BoardManager.h"
#include "game/ui/BoardAnim.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/Platform.h"
#include "game/core/ScenePrefabsManager.h"
#include "game/host/SDK.h"
#include "game/track/Train.h"
#include "game/ui/ContinueGameController.h"
#include "game/ui/GuiRectAnim.h"
#include "game/ui/ResultScreenAnim.h"
#include "game/ui/ResultScreenController.h"

#include <cmath>
#include <memory>
#include <utility>

namespace Tarvik {

namespace {

// How close a piece may come to the car, along the car and across it: half a wagon's width
// plus half a car's length, half a wagon's length plus half a car's width, and a margin.
constexpr float clearAlong = 1.1f + 2.1f + 1.2f;
constexpr float clearAcross = 2.3f + 1.1f + 1.5f;
// A deliberate mistake aims at a piece: without the margins, and then some, the car meets it.
constexpr float hitAlong = 1.1f + 2.1f - 1.0f;
constexpr float hitAcross = 2.3f + 1.1f - 1.5f;

struct Clearance {
    float along;
    float across;
};
// The car's path is sampled every half unit, up to the rail's centre (the lot lies inside the rails).
constexpr float sampleStep = 0.5f;
// The launch happens in the next frame, and the car starts moving in it.
constexpr float launchLatency = 1.0f / 60.0f;
// How long the bot looks at the result screen at least before pressing next, and at most while
// its count-up runs.
constexpr float watchResultSeconds = 2.5f;
constexpr float maxWatchResultSeconds = 12.0f;
// Longer than any video the hosts show.
constexpr float videoPatienceSeconds = 12.0f;

float WrapDegrees(float degrees) {
    degrees += 180.0f;
    // fmod is exact, and so are these shortcuts for up to two turns either way (a difference within
    // a factor of two of 360 is exact in floats): the same value without the call in the bot's hot path.
    if (degrees >= 360.0f && degrees < 720.0f)
        degrees -= 360.0f;
    else if (degrees > -720.0f && degrees < -360.0f)
        degrees += 360.0f;
    else if (!(std::fabs(degrees) < 360.0f))
        degrees = std::fmod(degrees, 360.0f);
    return degrees < 0.0f ? degrees + 180.0f : degrees - 180.0f;
}

float Yaw(const engine::Vector3& v) {
    return std::atan2(v.x, v.z) * 57.2957795f;
}

using PathSample = AutoPlayer::PathSample;

// The car's path sampled every half unit up to the train's centre, each sample as seen from that
// centre; every piece of the train is checked against the same samples.
void SamplePath(const engine::Vector3& centre, const engine::Vector3& from, const engine::Vector3& forward,
                float speed, std::vector<PathSample>& samples) {
    samples.clear();
    const float lookAhead = glm::distance(from, centre);
    for (float s = 0.0f; s <= lookAhead; s += sampleStep) {
        const engine::Vector3 car = from + forward * s;
        const engine::Vector3 fromCentre = car - centre;
        samples.push_back({fromCentre.x, fromCentre.z, std::hypot(fromCentre.x, fromCentre.z), s / speed + launchLatency,
                           0.0f, false, false});
    }
}

// What every piece of one train is checked against: the sampled path and the ways the train may
// turn, with each way's turn at each sample's time worked out once, when a piece first needs it
// (`turns` holds motions.size() values per sample).
// `radiiFall`: each sample is no farther from the centre than the one before (the usual case, the
// car heading for the centre), so the samples near any one radius lie in one run.
struct PathCheck {
    const std::vector<TrainMotion>& motions;
    std::vector<PathSample>& samples;
    std::vector<float>& turns;
    bool radiiFall;
};

bool RadiiFall(const std::vector<PathSample>& samples) {
    for (size_t i = 1; i < samples.size(); ++i)
        if (!(samples[i].radius <= samples[i - 1].radius)) return false;
    return true;
}

// The run of samples that can pass the radial test of PieceHitsPath: with falling radii,
// sample.radius - radius falls too, so those within `along` of it lie between the first one not
// above +along and the first one below -along. Otherwise every sample.
std::pair<size_t, size_t> RadialRun(const PathCheck& check, float radius, float along) {
    const std::vector<PathSample>& samples = check.samples;
    if (!check.radiiFall) return {0, samples.size()};
    const auto first = std::partition_point(samples.begin(), samples.end(),
                                            [&](const PathSample& s) { return s.radius - radius > along; });
    const auto last = std::partition_point(first, samples.end(),
                                           [&](const PathSample& s) { return !(s.radius - radius < -along); });
    return {static_cast<size_t>(first - samples.begin()), static_cast<size_t>(last - samples.begin())};
}

// Whether one piece, now at `pieceNow` and turning about `centre` in any of the check's motions,
// comes within the car's clearance anywhere along the sampled path.
bool PieceHitsPath(const engine::Vector3& centre, const engine::Vector3& pieceNow, PathCheck& check,
                   Clearance clear) {
    const engine::Vector3 offset = pieceNow - centre;
    const float radius = std::hypot(offset.x, offset.z);
    const auto [begin, end] = RadialRun(check, radius, clear.along);
    if (begin >= end) return false;
    const float angleNow = Yaw(offset);
    const size_t ways = check.motions.size();
    for (size_t i = begin; i < end; ++i) {
        PathSample& sample = check.samples[i];
        // Crossing a rail the car moves (mostly) along the radius: the along-clearance is radial.
        if (std::fabs(sample.radius - radius) > clear.along) continue;
        if (!sample.hasAngle) {
            sample.angle = Yaw(engine::Vector3(sample.x, 0.0f, sample.z));
            sample.hasAngle = true;
        }
        float* turns = check.turns.data() + i * ways;
        if (!sample.hasTurns) {
            for (size_t way = 0; way < ways; ++way) turns[way] = check.motions[way].Offset(sample.t);
            sample.hasTurns = true;
        }
        for (size_t way = 0; way < ways; ++way) {
            const float apart = WrapDegrees(angleNow + turns[way] - sample.angle);
            if (std::fabs(apart) * 0.0174533f * radius < clear.across) return true;
        }
    }
    return false;
}

template <class Pieces, class Renderers>
bool SideHitsPath(const Pieces& pieces, const Renderers& renderers, const engine::Vector3& centre, PathCheck& check,
                  Clearance clear) {
    for (size_t i = 0; i < pieces.size() && i < renderers.size(); ++i) {
        const engine::Entity* piece = pieces[i].Get();
        const engine::MeshRenderer* renderer = renderers[i].Get();
        if (!piece || !renderer || !piece->activeInHierarchy()) continue;
        if (PieceHitsPath(centre, renderer->bounds().center, check, clear)) return true;
    }
    return false;
}

bool MayReverse(const Train& train) {
    const int type = train.trainTypeID;
    return type >= 0 && type < Train::typeCount && train.twoWays[static_cast<size_t>(type)] &&
           LevelManager::currentLevelID() >= 19;
}

} // namespace

AutoPlayer& AutoPlayer::Install(engine::World& world) {
    return world.services().Own<AutoPlayer>(std::make_unique<AutoPlayer>());
}

bool AutoPlayer::PathIsClear(const Platform& platform, const engine::Vector3& from, const engine::Vector3& forward,
                             float speed, float gameTime, bool aimAtTrain) {
    const Clearance clear = aimAtTrain ? Clearance{hitAlong, hitAcross} : Clearance{clearAlong, clearAcross};
    if (speed <= 0.0f) return true;
    const float horizon = glm::distance(from, platform.transform().position()) / speed + 2.0f * launchLatency;
    for (const auto& ref : platform.trains1) {
        const Train* train = ref.Get();
        if (!train || !train->enabledTrain || !train->entity().activeInHierarchy()) continue;
        const engine::Vector3 centre = train->transform().position();
        watch.Motions(*train, gameTime, horizon, motions);
        SamplePath(centre, from, forward, speed, pathSamples);
        pathTurns.resize(pathSamples.size() * motions.size());
        PathCheck check{motions, pathSamples, pathTurns, RadiiFall(pathSamples)};
        if (SideHitsPath(train->childsA, train->meshRendsA, centre, check, clear) ||
            SideHitsPath(train->childsB, train->meshRendsB, centre, check, clear))
            return false;
    }
    return true;
}

// Every running train of the level is watched, so its history is known when its platform comes up.
void AutoPlayer::WatchTrains(float gameTime) {
    const ScenePrefabsManager* layout = cannon->currentScenePrefabsManager.Get();
    if (!layout) return;
    for (const auto& platform : layout->levelPlatforms) {
        if (!platform) continue;
        for (const auto& ref : platform->trains1)
            if (Train* train = ref.Get(); train && train->entity().activeInHierarchy())
                watch.Observe(*train, gameTime, MayReverse(*train));
    }
}

bool AutoPlayer::FindScene(const engine::World& world) {
    if (game && cannon && boards && levels) return true;
    game = world.FindObjectOfType<GameManager>();
    cannon = world.FindObjectOfType<CarsCannon>();
    boards = world.FindObjectOfType<BoardManager>();
    levels = world.FindObjectOfType<LevelManager>();
    popup = world.FindObjectOfType<ContinueGameController>();
    result = world.FindObjectOfType<ResultScreenController>();
    if (!game || !cannon || !boards || !levels) return false;
    game->OnGameWin.Join(this, &AutoPlayer::HandleWin);
    game->OnGameOver.Join(this, &AutoPlayer::HandleOver);
    game->OnGameContinue.Join(this, &AutoPlayer::HandleContinue);
    game->OnGameRestart.Join(this, &AutoPlayer::HandleRestart);
    levels->OnLevelLoadIsDone.Join(this, &AutoPlayer::HandleLoadDone);
    levels->OnLevelLoadStarts.Join(this, &AutoPlayer::HandleLoadStarts);
    return true;
}

// A win is saved as it happens, so it counts at once: the count and the save agree whenever the
// run is stopped, also while the result screen is up.
void AutoPlayer::HandleWin() {
    ++levelsWon;
    winToCount = true;
    wonAt = engine::World::Current().clock().realtimeSinceStartup();
}

void AutoPlayer::HandleContinue() {
    ++continues;
    waitingForVideo = false;
}

void AutoPlayer::HandleLoadDone() {
    waitingForVideo = false;
    continuedThisLevel = false;
    pressedNext = false;
    mistakeChunk = -1;
    watch.Clear();
    lastParkedCars = 0;
}

// A run told to win N levels ends as the next level's load begins, once the result screen was seen.
void AutoPlayer::HandleLoadStarts() {
    if (winToCount && levelsToWin > 0 && levelsWon >= levelsToWin) doneAfterThisLoad = true;
    winToCount = false;
}

void AutoPlayer::CountLaunches() {
    // The launcher counts the cars of a level; a continue takes crashed ones off again.
    const int parked = cannon->parkedCars;
    if (parked > lastParkedCars) carsLaunched += parked - lastParkedCars;
    lastParkedCars = parked;
}

void AutoPlayer::Touch(engine::World& world, bool down) {
    touching = down;
    tapDown = false;
    const engine::Screen& screen = world.screen();
    // The middle of the screen: inside the main menu's tap zone, on no button.
    world.input().ReportPointer(down, {screen.width * 0.5f, screen.height * 0.5f});
}

bool AutoPlayer::LaunchNowIsSafe(bool aimAtTrain) {
    const ScenePrefabsManager* layout = cannon->currentScenePrefabsManager.Get();
    const int chunk = LevelManager::currentLevelChunkID;
    if (!layout || chunk < 0 || chunk >= static_cast<int>(layout->levelPlatforms.size())) return false;
    const Platform* platform = layout->levelPlatforms[static_cast<size_t>(chunk)].Get();
    const engine::Transform* spawn = platform ? platform->carSpawnPoint.Get() : nullptr;
    if (!spawn || cannon->carsQueue.empty() || !cannon->carsQueue.front()) return false;
    const engine::Vector3 from = cannon->carsQueue.front()->transform().position();
    return PathIsClear(*platform, from, spawn->forward(), cannon->carsSpeed,
                       engine::World::Current().clock().time(), aimAtTrain);
}

void AutoPlayer::Play(engine::World& world) {
    if (!FindScene(world)) return;
    CountLaunches();
    WatchTrains(world.clock().time());
    if (doneAfterThisLoad) {
        Touch(world, false);
        world.RequestQuit();
        return;
    }
    // After a win the shop waits until the count-up (and whatever it brought up) has been seen.
    const bool betweenLevels = game->gameWin && !pressedNext && ResultWatched(world);
    if (meta.Play(world, betweenLevels)) return;
    if (game->gameOver || game->gameWin) {
        PlayRunEnd(world);
        return;
    }
    resultShownAt = -1.0f;
    // As a player would, it waits for the menu to settle (input open; the daily bonus may come first).
    if (boards->CurrentBoardIs(BoardManager::Board::mainMenu) && game->allowTapToDrive && cannon->allowInput()) {
        // A tap: down for a frame when it is safe, then up again.
        Touch(world, !touching && LaunchNowIsSafe());
        return;
    }
    const bool canLaunch = game->gameIsRunning && cannon->allowInput() && !game->transitionToAnotherPlatform;
    // A fresh press inside the shot interval would queue a launch for later, whatever the trains
    // do by then: press only when the launch would be at once, then hold while it stays safe.
    const double nextFrame = world.clock().timeAsDouble() + world.clock().deltaTime();
    const bool pressWouldWait = !touching && cannon->nextShowTime >= nextFrame;
    RollMistake();
    // The trains are judged only when a press now would launch: most frames of a level it could not.
    if (!canLaunch || pressWouldWait) {
        Touch(world, false);
        return;
    }
    const bool safe = LaunchNowIsSafe();
    if (!safe && mistakePending && !touching && !LaunchNowIsSafe(true)) {
        mistakePending = false; // the one careless press of this platform
        Touch(world, true);
        return;
    }
    Touch(world, safe || reckless);
}

float AutoPlayer::NextUnit() {
    // xorshift32: small, and the same on every standard library.
    mistakeState ^= mistakeState << 13;
    mistakeState ^= mistakeState >> 17;
    mistakeState ^= mistakeState << 5;
    return static_cast<float>(mistakeState >> 8) / static_cast<float>(1u << 24);
}

void AutoPlayer::RollMistake() {
    if (mistakeChunk == LevelManager::currentLevelChunkID) return;
    mistakeChunk = LevelManager::currentLevelChunkID;
    mistakePending = mistakeChance > 0.0f && NextUnit() < mistakeChance;
}

// The result screen has been up for a moment and its count-up has ended (what it may bring up, the
// daily bonus, comes then), or it has waited long enough.
bool AutoPlayer::ResultWatched(engine::World& world) {
    if (!result || !boards->CurrentBoardIs(BoardManager::Board::resultScreen)) return resultShownAt >= 0.0f;
    const float now = world.clock().realtimeSinceStartup();
    const ResultScreenAnim* countUp = result->resultScreenAnim.Get();
    const int countUps = countUp ? countUp->finishedCountUps : 0;
    if (resultShownAt < 0.0f) {
        resultShownAt = now;
        countUpsAtShow = countUps;
    }
    const float shown = now - resultShownAt;
    return shown > watchResultSeconds && (countUps > countUpsAtShow || shown > maxWatchResultSeconds);
}

bool AutoPlayer::IsReady(const GuiRectAnim* button) {
    // Shown, arrived (the slide has ended) and its button live.
    if (!button || !button->show || button->enabled() || !button->entity().activeInHierarchy()) return false;
    const engine::Button* press = button->myButton.Get();
    return !press || press->interactable;
}

bool AutoPlayer::TapButton(engine::World& world, const GuiRectAnim* button) {
    const engine::RectTransform* rect = button->trans.Get();
    if (!rect) return false;
    if (touching && !tapDown) {
        Touch(world, false); // the finger still held from the run comes up first
        return false;
    }
    tapDown = !tapDown;
    touching = tapDown;
    world.input().ReportPointer(tapDown, rect->ScreenRect().center());
    return !tapDown;
}

void AutoPlayer::PlayRunEnd(engine::World& world) {
    if (game->gameOver && reckless) { // stays on the lost run, to be looked at
        Touch(world, false);
        return;
    }
    if (game->gameOver) {
        ContinueGameController* over = popup.Get();
        if (!over || !boards->CurrentBoardIs(BoardManager::Board::continueGamePopup)) {
            Touch(world, false);
            return;
        }
        const GuiRectAnim* resume = over->continueButton.Get();
        const bool videoReady = SDK::instance && SDK::instance->hasVideo;
        // A video is worth it once a level, and only when there is progress to keep: a crash on the
        // first platform costs little, so it restarts.
        const bool worthAVideo = !continuedThisLevel && LevelManager::currentLevelChunkID > 0;
        if (worthAVideo && videoReady && IsReady(resume)) {
            if (TapButton(world, resume)) {
                continuedThisLevel = waitingForVideo = true;
                continuePressedAt = world.clock().realtimeSinceStartup();
            }
            return;
        }
        // A continue already asked for waits for its video; otherwise the way out once it shows.
        const GuiRectAnim* noThanx = over->noThanxButton.Get();
        // A video that never answers is given up on after a while, as a player would.
        const float now = world.clock().realtimeSinceStartup();
        if (waitingForVideo && now - continuePressedAt > videoPatienceSeconds) waitingForVideo = false;
        if (IsReady(noThanx) && !waitingForVideo) {
            TapButton(world, noThanx);
            return;
        }
        Touch(world, false);
        return;
    }
    // Won: let the count-up run for a moment, as a player would watch it, then go on.
    if (!boards->CurrentBoardIs(BoardManager::Board::resultScreen) || !result) {
        Touch(world, false);
        return;
    }
    const float now = world.clock().realtimeSinceStartup();
    const BoardAnim* board = boards->boards.size() > 5 ? boards->boards[5] : nullptr;
    const GuiRectAnim* next = board && !board->controllsAnims.empty() ? board->controllsAnims.front() : nullptr;
    // What the result board may offer first (rate-me, daily bonus) is answered before going on.
    if (meta.Busy() || now - wonAt < std::max(offersSeconds, lingerAfterWin)) {
        Touch(world, false);
        return;
    }
    if (ResultWatched(world) && IsReady(next)) {
        if (TapButton(world, next)) pressedNext = true;
        return;
    }
    Touch(world, false);
}

} // namespace Tarvik
