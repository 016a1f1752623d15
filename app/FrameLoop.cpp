/*
 * Steps the world frame by frame, for windowed and headless runs alike. Run drives Begin, Frame
 * and End itself, while a host with its own loop calls them in that order. The Plan supplies what
 * differs between runs: a time limit, frame lengths, a reason to stand still and work after the
 * step.
 */
#include "app/FrameLoop.h"

#include "app/CrashShot.h"
#include "app/Game.h"
#include "app/RunStats.h"
#include "app/ShutdownSignals.h"
#include "engine/core/World.h"
#include "game/autoplay/AutoPlayer.h"
#include "platform/host/SimulatedHost.h"
#include "platform/sdl/SdlFrontEnd.h"

#include <chrono>
#include <utility>

namespace app {

namespace {
constexpr double fixedStep = 1.0 / 60.0;
} // namespace

FrameLoop::Plan FrameLoop::ForGame(Game& game, RunStats& stats, CrashShot* crashShot) {
    Plan plan;
    // The callbacks hold references to the game and the stats, so both must outlive the plan and
    // the loop that takes it.
    plan.standStill = [&game] { return game.host().holdsTheGame(); };
    plan.afterStep = [&game, &stats, crashShot](double microseconds) {
        stats.RecordStep(microseconds);
        stats.score.Poll();
        if (Tarvik::AutoPlayer* bot = game.bot()) {
            bot->Play(game.world());
            stats.NoteLevelsWon(bot->tally.levelsWon);
        }
        if (crashShot) crashShot->AfterStep(game.world());
    };
    return plan;
}

FrameLoop::FrameLoop(engine::World& world, platform::SdlFrontEnd* frontEnd, Plan plan)
    : world(world), frontEnd(frontEnd), plan(std::move(plan)) {
    // The member is meant here: the parameter of the same name has been moved from. Adding 0.5
    // rounds to the nearest frame, so 2.5 seconds give 150 frames even if the division lands
    // slightly below.
    if (!frontEnd && this->plan.seconds)
        frameLimit = static_cast<long>(*this->plan.seconds / fixedStep + 0.5);
}

void FrameLoop::Begin() {
    if (frontEnd) frontEnd->Begin(world);
}

void FrameLoop::End() {
    if (frontEnd) frontEnd->End(world);
}

bool FrameLoop::Over() const {
    if (world.quitRequested()) return true;
    if (frameLimit >= 0) return frames >= frameLimit;
    return frontEnd && plan.seconds && world.clock().unscaledTimeAsDouble() >= *plan.seconds;
}

bool FrameLoop::Frame() {
    if (Over()) return false;
    // A stop signal ends the run like a quit, so the caller saves and reports as on any other exit.
    if (ShutdownSignals::Received()) {
        world.RequestQuit();
        return false;
    }
    double length = fixedStep;
    if (frontEnd) {
        frontEnd->PollInput(world);
        // Hidden, as a paused phone app: no step, no drawing.
        if (frontEnd->Paused()) return true;
        const bool still = plan.standStill && plan.standStill();
        length = frontEnd->TakeFrameLength();
        // The measured length is still taken from the front end, then replaced, so the step runs
        // with no time passing.
        if (still) length = 0.0;
    } else if (plan.frameLengths) {
        const std::optional<double> next = plan.frameLengths();
        if (!next) return false;
        length = *next;
    }
    const auto start = std::chrono::steady_clock::now();
    world.Step(length);
    // Counted after the step, so hidden frames and the call that ends the run add nothing.
    ++frames;
    if (plan.afterStep)
        plan.afterStep(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    // Drawn even if afterStep has just asked to quit, since that request is seen at the next call.
    // The crash shot's last frame therefore reaches the window.
    if (frontEnd) frontEnd->Present(world);
    return true;
}

long FrameLoop::Run() {
    Begin();
    while (Frame()) {
        // Frame also answers true when a hidden window skipped its step, so the pause has to be
        // checked again here.
        if (!frontEnd) continue;
        if (frontEnd->Paused())
            frontEnd->WaitWhilePaused(world); // no pace: the wait is the pace
        else
            frontEnd->Pace(world);
    }
    End();
    return frames;
}

} // namespace app
