#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Routine.h"

#include <array>
#include <vector>

namespace Tarvik {

class GameManager;
class LevelManager;

// The turning root of one rail's rolling stock. Under the root stand the four prepared train types,
// each with side A and side B, whose children are the pieces from the head back. Set-up keeps one type,
// cuts each side to its fill amount and mirrors the root for negative speeds; play turns the root on
// real time about its vertical axis; leaving the platform blows the pieces up one by one.
class Train : public engine::Component {
public:
    static constexpr int typeCount = 4;

    engine::Ref<engine::Transform> trans;
    int trainLengthA = 0;
    int trainLengthB = 0;
    engine::Ref<engine::Entity> trainA;
    engine::Ref<engine::Entity> trainB;
    engine::Vector3 trainVelocity{0.0f}; // Euler degrees per second about the root's own axes
    engine::Vector3 startPos{0.0f};
    std::vector<engine::Ref<engine::Entity>> childsA;
    std::vector<engine::Ref<engine::Entity>> childsB;
    std::vector<engine::Ref<engine::MeshRenderer>> meshRendsA;
    std::vector<engine::Ref<engine::MeshRenderer>> meshRendsB;
    bool enabledTrain = false;
    std::vector<engine::Ref<engine::Entity>> trainTypes;
    std::array<bool, typeCount> twoWays{false, true, false, true};
    float speed = 0.0f; // signed degrees per second
    int myChunkID = 0;
    int trainTypeID = 0;
    bool waitingForA = false;
    bool waitingForB = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Fill amounts are per side: 0 drops the side, else above 0 and at most 1. Type -1 drops the train.
    void InitTrain(int chunkID, float _speed, float fillAmountTrainA, float fillAmountTrainB,
                   int _trainTypeID);
    // Template piece counts of the sides in use, whatever their fill.
    int GetTrainsLength() const { return trainLengthA + trainLengthB; }
    void EnableTrainObject();
    void DisableTrainObject();
    void Explode();
    // A new marker riding 15 degrees behind the tail of that side, or null.
    engine::Transform* GetCoinPosHelperA();
    engine::Transform* GetCoinPosHelperB();

    void HandleLevelLoadIsDone();
    void HandleStartTransitToAnotherPlatform();

private:
    struct Side {
        engine::Ref<engine::Entity>& root;
        int& length;
        std::vector<engine::Ref<engine::Entity>>& pieces;
        std::vector<engine::Ref<engine::MeshRenderer>>& renderers;
        bool& waiting;
    };
    Side SideA() { return {trainA, trainLengthA, childsA, meshRendsA, waitingForA}; }
    Side SideB() { return {trainB, trainLengthB, childsB, meshRendsB, waitingForB}; }

    bool IsTwoWay() const;
    bool KeepOnlyType();
    void RemoveTrain();
    void TakeSide(Side side, float fillAmount);
    void CutSide(Side side, float fillAmount);
    void PutEndPieceAt(Side side, int cut);
    void Remove(engine::Entity& entity);
    void EnableDirectionChangeIfCan();
    engine::Routine DirectionChangeCor();
    engine::Routine BlendVelocityCor(engine::Vector3 target);
    engine::Routine ExplodeSideCor(bool sideB);
    engine::Routine WaitForEndCor();
    engine::Transform* MakeCoinPosHelper(Side side);
    // The piece with the highest index that is still there and active, or null.
    engine::Entity* LastPiece(const Side& side, int* index) const;

    engine::Ref<LevelManager> joinedLevels;
    engine::Ref<GameManager> joinedGame;
    engine::RoutineId directionChangeRoutine = 0;
};

} // namespace Tarvik
