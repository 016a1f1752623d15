#include "game/track/Train.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/VectorMath.h"
#include "engine/random/Random.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/presentation/ExplosionManager.h"

#include <algorithm>
#include <string>

namespace Tarvik {

namespace {

// Two-way trains start reversing from this level on (0-based).
constexpr int firstReversingLevel = 19;
// A blend towards the other direction is over this close to it.
constexpr float velocityReached = 0.01f;
constexpr float explosionStep = 0.1f;   // seconds of real time between two pieces
constexpr float coinBehindTail = 15.0f; // degrees
// Squared distance under which two positions are the same point.
constexpr float samePointSquared = 1e-10f;

engine::MeshRenderer* RendererOf(engine::Entity& piece) {
    if (auto* own = piece.GetComponent<engine::MeshRenderer>()) return own;
    return piece.GetComponentInChildren<engine::MeshRenderer>(true);
}

} // namespace

// Joined from the first activation on, so that trains waiting inactive still hear the transit.
void Train::Awake() {
    joinedLevels = LevelManager::Instance();
    if (LevelManager* levels = joinedLevels.Get())
        levels->OnLevelLoadIsDone.Join(this, &Train::HandleLevelLoadIsDone);
    joinedGame = GameManager::Instance();
    if (GameManager* game = joinedGame.Get())
        game->OnStartTransitToAnotherPlatform.Join(this, &Train::HandleStartTransitToAnotherPlatform);
}

void Train::OnDestroy() {
    if (LevelManager* levels = joinedLevels.Get())
        levels->OnLevelLoadIsDone.Leave(this, &Train::HandleLevelLoadIsDone);
    if (GameManager* game = joinedGame.Get())
        game->OnStartTransitToAnotherPlatform.Leave(this, &Train::HandleStartTransitToAnotherPlatform);
}

void Train::HandleLevelLoadIsDone() {
    if (myChunkID < 2) EnableTrainObject();
}

void Train::HandleStartTransitToAnotherPlatform() {
    if (myChunkID == LevelManager::currentLevelChunkID) Explode();
}

void Train::InitTrain(int chunkID, float _speed, float fillAmountTrainA, float fillAmountTrainB,
                      int _trainTypeID) {
    trainTypeID = _trainTypeID;
    speed = _speed;
    trans = &transform();
    startPos = transform().position();
    if (!KeepOnlyType()) {
        RemoveTrain();
        return;
    }
    TakeSide(SideA(), fillAmountTrainA);
    TakeSide(SideB(), fillAmountTrainB);
    enabledTrain = true;
    myChunkID = chunkID;
    // Mirrored, the same template runs the other way round the rail.
    transform().SetLocalScale(speed > 0.0f ? engine::Vector3{1.0f, 1.0f, 1.0f}
                                           : engine::Vector3{-1.0f, 1.0f, 1.0f});
    if (trainLengthA > 0) CutSide(SideA(), fillAmountTrainA);
    if (trainLengthB > 0) CutSide(SideB(), fillAmountTrainB);
    trainVelocity = {0.0f, speed, 0.0f};
    if (myChunkID < 2)
        EnableDirectionChangeIfCan();
    else
        DisableTrainObject(); // waits until its platform is two ahead of the cars
}

// Keeps the chosen type's subtree and drops the others; false when the whole train goes.
bool Train::KeepOnlyType() {
    trainTypes.clear();
    engine::Entity* chosen = nullptr;
    for (int i = 0; i < transform().childCount(); ++i) {
        engine::Entity& type = transform().GetChild(i)->entity();
        trainTypes.emplace_back(type);
        if (i == trainTypeID) {
            type.SetActive(true);
            chosen = &type;
        } else {
            Remove(type);
        }
    }
    if (trainTypeID < 0) return false;
    if (!chosen) {
        engine::Log::Error("Train \"" + entity().name() + "\": no train type " + std::to_string(trainTypeID) +
                           " among its " + std::to_string(transform().childCount()) +
                           " children; train removed");
        return false;
    }
    engine::Transform& type = chosen->transform();
    if (type.childCount() < 2)
        engine::Log::Error("Train \"" + entity().name() + "\": type " + std::to_string(trainTypeID) +
                           " needs sides A and B");
    trainA = type.childCount() > 0 ? &type.GetChild(0)->entity() : nullptr;
    trainB = type.childCount() > 1 ? &type.GetChild(1)->entity() : nullptr;
    return true;
}

void Train::RemoveTrain() { Remove(entity()); }

void Train::Remove(engine::Entity& target) {
    target.SetActive(false);
    world().Destroy(&target);
}

void Train::TakeSide(Side side, float fillAmount) {
    engine::Entity* root = side.root.Get();
    if (fillAmount > 0.0f && root) {
        side.length = root->transform().childCount();
        return;
    }
    if (root) Remove(*root);
    side.root = nullptr;
    side.length = 0;
}

bool Train::IsTwoWay() const {
    return trainTypeID >= 0 && trainTypeID < typeCount && twoWays[static_cast<size_t>(trainTypeID)];
}

// Keeps pieces 0..cut; a two-way side ends in its end piece, moved up to close the train at the cut.
// Removals are deferred, so the side's children keep their indices throughout.
void Train::CutSide(Side side, float fillAmount) {
    const int length = side.length;
    side.pieces.assign(static_cast<size_t>(length), {});
    side.renderers.assign(static_cast<size_t>(length), {});
    const bool twoWay = IsTwoWay() && length >= 2;
    if (IsTwoWay() && length < 2)
        engine::Log::Error("Train \"" + entity().name() +
                           "\": a two-way side needs 2 pieces for its end piece");
    int cut = engine::Mathf::RoundToInt(static_cast<float>(length) * fillAmount);
    // A two-way train always shows its head and its end piece.
    if (twoWay) cut = std::clamp(cut, 1, length - 1);

    engine::Transform& pieces = side.root->transform();
    for (int i = 0; i < length; ++i) {
        engine::Entity& piece = pieces.GetChild(i)->entity();
        const bool endPiece = twoWay && i == length - 1;
        if (i > cut && !endPiece) {
            Remove(piece);
        } else if (i == cut && twoWay && !endPiece) {
            PutEndPieceAt(side, cut);
        } else {
            piece.SetActive(true);
            side.pieces[static_cast<size_t>(i)] = &piece;
            side.renderers[static_cast<size_t>(i)] = RendererOf(piece);
        }
    }
}

// The end piece stands to the piece before the cut as it stood to the last regular piece.
void Train::PutEndPieceAt(Side side, int cut) {
    engine::Transform& pieces = side.root->transform();
    engine::Transform& end = *pieces.GetChild(side.length - 1);
    const engine::Quaternion before = pieces.GetChild(cut - 1)->rotation();
    const engine::Quaternion lastRegular = pieces.GetChild(side.length - 2)->rotation();
    using engine::QuaternionMath::Inverse;
    end.SetRotation(before * Inverse(lastRegular * Inverse(end.rotation())));
    side.pieces[static_cast<size_t>(cut)] = &end.entity();
    side.renderers[static_cast<size_t>(cut)] = RendererOf(end.entity());
    Remove(pieces.GetChild(cut)->entity());
    end.entity().SetActive(true);
}

// Turning runs on real time, so trains keep going at time scale 0.
void Train::Update() {
    engine::Transform* root = trans.Get();
    if (!root) return; // not set up
    root->SetPosition(startPos);
    root->Rotate(trainVelocity * world().clock().unscaledDeltaTime());
}

void Train::EnableTrainObject() {
    entity().SetActive(true);
    SetEnabled(true);
    EnableDirectionChangeIfCan();
}

void Train::DisableTrainObject() { entity().SetActive(false); }

void Train::EnableDirectionChangeIfCan() {
    if (!IsTwoWay() || LevelManager::currentLevelID() < firstReversingLevel) return;
    StopRoutine(directionChangeRoutine);
    directionChangeRoutine = StartRoutine(DirectionChangeCor());
}

// Pauses and blends run on game time, unlike the turning itself.
engine::Routine Train::DirectionChangeCor() {
    const engine::Vector3 forwardRate = trainVelocity;
    const engine::Vector3 reverseRate = -trainVelocity;
    while (true) {
        co_await engine::WaitForSeconds(engine::Random::Range(3.0f, 9.0f));
        co_await BlendVelocityCor(reverseRate);
        co_await engine::WaitForSeconds(engine::Random::Range(3.0f, 9.0f));
        co_await BlendVelocityCor(forwardRate);
        if (!entity().activeInHierarchy()) co_return;
    }
}

engine::Routine Train::BlendVelocityCor(engine::Vector3 target) {
    while (engine::VectorMath::Distance(trainVelocity, target) > velocityReached) {
        const float blend = std::min(1.0f, world().clock().deltaTime());
        trainVelocity = engine::VectorMath::Lerp(trainVelocity, target, blend);
        co_await engine::NextFrame();
    }
}

void Train::Explode() {
    enabledTrain = false;
    // Nothing of an inactive train is on show, and its routines could not run.
    if (!entity().activeInHierarchy()) return;
    if (!childsA.empty()) {
        waitingForA = true;
        StartRoutine(ExplodeSideCor(false));
    }
    if (!childsB.empty()) {
        waitingForB = true;
        StartRoutine(ExplodeSideCor(true));
    }
    StartRoutine(WaitForEndCor());
}

// Tail first; an end piece listed twice goes once, at its higher index.
engine::Routine Train::ExplodeSideCor(bool sideB) {
    Side side = sideB ? SideB() : SideA();
    for (int i = static_cast<int>(side.pieces.size()) - 1; i >= 0; --i) {
        engine::Entity* piece = side.pieces[static_cast<size_t>(i)].Get();
        if (!piece || !piece->activeSelf()) continue;
        const engine::MeshRenderer* renderer = side.renderers[static_cast<size_t>(i)].Get();
        if (ExplosionManager* explosions = ExplosionManager::Instance())
            explosions->ShowExplosion(renderer ? renderer->bounds().center : piece->transform().position(), 0.0f);
        piece->SetActive(false);
        co_await engine::WaitForSecondsRealtime(explosionStep);
    }
    side.waiting = false;
}

engine::Routine Train::WaitForEndCor() {
    while (waitingForA || waitingForB) co_await engine::NextFrame();
    entity().SetActive(false);
}

engine::Transform* Train::GetCoinPosHelperA() { return MakeCoinPosHelper(SideA()); }
engine::Transform* Train::GetCoinPosHelperB() { return MakeCoinPosHelper(SideB()); }

engine::Entity* Train::LastPiece(const Side& side, int* index) const {
    for (int i = static_cast<int>(side.pieces.size()) - 1; i >= 0; --i) {
        engine::Entity* piece = side.pieces[static_cast<size_t>(i)].Get();
        if (piece && piece->activeSelf()) {
            *index = i;
            return piece;
        }
    }
    return nullptr;
}

// A child of the root, so the marker rides with the train.
engine::Transform* Train::MakeCoinPosHelper(Side side) {
    if (side.length == 0 || !side.root) return nullptr;
    engine::Transform& helper = world().CreateEntity("coinPosHelper", &transform()).transform();
    helper.SetPositionAndRotation(engine::Vector3Zero, engine::QuaternionIdentity);
    int index = 0;
    engine::Vector3 tail = engine::Vector3Zero;
    if (engine::Entity* piece = LastPiece(side, &index)) {
        const engine::MeshRenderer* renderer = side.renderers[static_cast<size_t>(index)].Get();
        tail = renderer ? renderer->bounds().center : piece->transform().position();
    }
    helper.SetPosition(tail);
    helper.RotateAround(transform().position(), transform().up(),
                        speed > 0.0f ? -coinBehindTail : coinBehindTail);
    if (engine::VectorMath::SqrMagnitude(helper.position()) < samePointSquared) {
        world().Destroy(&helper.entity());
        return nullptr;
    }
    return &helper;
}

} // namespace Tarvik
