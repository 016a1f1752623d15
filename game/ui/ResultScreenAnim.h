#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/curves/AnimationCurve.h"
#include "engine/math/MathTypes.h"
#include "engine/time/Routine.h"

#include <vector>

namespace engine {
class Text;
class Transform;
} // namespace engine

namespace Tarvik {

class GuiRectAnim;
class ResultPageParticleController;

// The result screen's count-up: the parked cars, the near misses and the coins of the run are
// added to the points ten at a time with a rising tone, the figures pulse meanwhile, a new best
// score is kept under "BestScore", and the double-coins offer comes in at the end.
class ResultScreenAnim : public engine::Component {
public:
    static constexpr const char* bestScoreKey = "BestScore";
    static constexpr float stepWait = 0.05f;
    static constexpr float startPitch = 0.9f;
    static constexpr float pitchStep = 0.0075f;
    static constexpr float stepVolume = 0.5f;

    std::vector<engine::Ref<engine::Transform>> coinsTrans;
    std::vector<engine::Ref<engine::Transform>> scoreTrans;
    engine::Ref<engine::Text> coinsTxt;
    engine::Ref<engine::Text> scoreTxt;
    std::vector<engine::Vector3> coinsTransScale0;
    std::vector<engine::Vector3> scoreTransScale0;
    engine::AnimationCurve scaleUpAnim;
    engine::AnimationCurve scaleUpLoopAnim;
    engine::Ref<ResultPageParticleController> resultScreenParticles;
    engine::Ref<GuiRectAnim> bestScoreAnim;
    engine::Ref<GuiRectAnim> showDoubleCoinsObject; // the offer slid in at the end
    bool skipAnimation = false;
    bool showDoubleCoins = false;
    bool addingPoints = true;
    // The win's interstitial is still to be asked for (set as the result screen comes).
    bool interstitialDue = false;
    int finishedCountUps = 0; // grows as each count-up ends, for whoever waits for one

    void ShowAnim();
    // The win's interstitial, once the count-up has settled or the player moves on; at most once a win.
    void AskInterstitial();
    // The double-coins offer of a count-up that ended while the shop was open over the screen.
    void ShowWaitingOffer();
    engine::Routine ShowAnimCor();

private:
    engine::Routine AnimCoinsTransScale();
    void ScaleAll(float curveValue);
    engine::RoutineId pulse = 0;
    bool offerWaiting = false;
};

} // namespace Tarvik
