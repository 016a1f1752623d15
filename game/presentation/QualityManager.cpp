/*
 * Turns the stored quality setting into renderer settings and, in automatic mode, keeps adjusting
 * them. Start reads the mode and step and applies them. Each Update then feeds the renderer's
 * reported costs to the stepper; a move is logged, stored and applied, and reaches the scene's
 * materials when their budget changes. The static readers work from the store alone, so
 * ShaderLodSetup can ask for the material quality without an instance of this class.
 */
#include "game/presentation/QualityManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderQuality.h"
#include "engine/settings/SettingsStore.h"
#include "game/presentation/ShaderLodSetup.h"

#include <array>
#include <cstdio>

namespace Tarvik {

namespace {

struct Step {
    bool smoothEdges;
    float sceneScale;
    bool highMaterials;
    const char* what; // for the log
};

// Indexed by step. The size comes from lowestStep, so raising that without adding a row still
// compiles and leaves a zeroed row: scene scale 0 and null text for the log.
constexpr std::array<Step, QualityManager::lowestStep + 1> steps{{
    {true, 1.0f, true, "everything"},
    {false, 1.0f, true, "edges not smoothed"},
    {false, 0.75f, true, "scene at 3/4 resolution"},
    {false, 0.5f, true, "scene at 1/2 resolution"},
    {false, 0.5f, false, "scene at 1/2 resolution, low materials"},
}};

// The fixed low quality: cheaper materials, no smoothing, full resolution.
constexpr Step fixedLow{false, 1.0f, false, "low"};

} // namespace

QualityManager::Mode QualityManager::StoredMode(const engine::SettingsStore& store) {
    const std::string stored = store.GetString(qualityKey, "auto");
    if (stored == "high") return Mode::high;
    if (stored == "low") return Mode::low;
    return Mode::automatic;
}

int QualityManager::StoredStep(const engine::SettingsStore& store) {
    const int stored = store.GetInt(stepKey, 0);
    // An out-of-range value is not clamped: a stored 7 starts at 0, not 4. Callers rely on the
    // result being a valid index into steps.
    return stored >= 0 && stored <= lowestStep ? stored : 0;
}

bool QualityManager::HighMaterials(const engine::SettingsStore& store) {
    switch (StoredMode(store)) {
    case Mode::high: return true;
    case Mode::low: return false;
    case Mode::automatic: break;
    }
    return steps[static_cast<size_t>(StoredStep(store))].highMaterials;
}

void QualityManager::Start() {
    const engine::SettingsStore& store = engine::SettingsStore::In(world());
    mode = StoredMode(store);
    // The fixed modes stay at step 0 and leave the stepper empty, which makes Update return at
    // once.
    currentStep = mode == Mode::automatic ? StoredStep(store) : 0;
    if (mode == Mode::automatic) stepper.emplace(currentStep, lowestStep);
    ApplyToRenderer();
    // Costs drawn before the start were measured under whatever the renderer had.
    engine::RenderQuality::Of(world()).Take();
}

void QualityManager::Update() {
    if (!stepper) return;
    engine::RenderQuality& quality = engine::RenderQuality::Of(world());
    const double now = world().clock().realtimeAsDouble();
    for (const engine::RenderQuality::Cost& cost : quality.Take()) {
        // A cost drawn at another step says nothing about this one; counting it could cause a
        // second move on old evidence.
        if (cost.step != currentStep) continue;
        const QualityStepper::Move move = stepper->Frame(cost.drawMs, now);
        if (move == QualityStepper::Move::none) continue;
        const bool hadHighMaterials = steps[static_cast<size_t>(currentStep)].highMaterials;
        currentStep = stepper->step();
        ++moves;
        Log(move);
        // Stored at once because ShaderLodSetup reads the step back from the store after a level
        // load and must pick the same material budget.
        engine::SettingsStore::In(world()).SetInt(stepKey, currentStep);
        ApplyToRenderer();
        // Only a move between steps 3 and 4 changes this flag, so the other moves skip the walk
        // over all materials.
        if (steps[static_cast<size_t>(currentStep)].highMaterials != hadHighMaterials)
            ShaderLodSetup::ApplyToScene(!hadHighMaterials);
        // The rest of these costs were drawn at the step before: their tags no longer match.
    }
}

void QualityManager::Log(QualityStepper::Move move) const {
    const bool down = move == QualityStepper::Move::down;
    char why[64];
    if (down)
        std::snprintf(why, sizeof why, "above %.0f ms", static_cast<double>(QualityStepper::downAboveMs));
    else
        std::snprintf(why, sizeof why, "below %.0f ms for %.0f s",
                      static_cast<double>(QualityStepper::upBelowMs), QualityStepper::upAfterSeconds);
    char line[240];
    std::snprintf(
        line, sizeof line,
        "Drawing quality %s to step %d (%s): the last %d frames drew in %.1f ms at the 90th percentile, %s",
        down ? "down" : "up", currentStep, steps[static_cast<size_t>(currentStep)].what,
        QualityStepper::windowFrames, static_cast<double>(stepper->figure()), why);
    engine::Log::Info(line);
}

void QualityManager::ApplyToRenderer() const {
    engine::RenderQuality& quality = engine::RenderQuality::Of(world());
    // High needs no row of its own: its step stays 0, the full-quality row.
    const Step& chosen = mode == Mode::low ? fixedLow : steps[static_cast<size_t>(currentStep)];
    quality.smoothEdges = chosen.smoothEdges;
    quality.sceneScale = chosen.sceneScale;
    quality.step = currentStep;
    quality.timed = mode == Mode::automatic;
}

} // namespace Tarvik
