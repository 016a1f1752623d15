#pragma once

#include "engine/core/Component.h"
#include "game/presentation/QualityStepper.h"

#include <optional>
#include <string>

namespace engine {
class SettingsStore;
}

namespace Tarvik {

// The quality the game is drawn at. The settings store's "quality" says how it is chosen: "high" and
// "low" are fixed; "auto" (also when it is missing) starts at the best and steps down while the frame
// does not fit its budget, back up when there is room (QualityStepper), judged by the drawing times
// the renderer reports through RenderQuality. The steps, cheapest last:
//   0 everything: smoothed edges, the scene at full resolution, the high materials
//   1 the edges not smoothed
//   2 the scene drawn at 3/4 of the window's resolution in each direction, scaled up (the UI stays sharp)
//   3 the scene at 1/2
//   4 the low materials too
// The step reached is kept as "qualityStep", so the next start begins there; each move is logged
// with the figure that made it. "low" is today's fixed low: low materials, no smoothing, full resolution.
class QualityManager : public engine::Component {
public:
    static constexpr const char* qualityKey = "quality";
    static constexpr const char* stepKey = "qualityStep";
    static constexpr int lowestStep = 4;

    enum class Mode { automatic, high, low };

    // What the store says; anything but "high" and "low" reads as automatic.
    static Mode StoredMode(const engine::SettingsStore& store);
    // The automatic step to start at: the stored one, 0 when it is missing or unusable.
    static int StoredStep(const engine::SettingsStore& store);
    // Whether the materials get their high budgets under what the store says now.
    static bool HighMaterials(const engine::SettingsStore& store);

    void Start() override;
    void Update() override;

    int step() const { return currentStep; }
    // Moves made since the start.
    int changes() const { return moves; }

private:
    void ApplyToRenderer() const;
    void Log(QualityStepper::Move move) const;

    Mode mode = Mode::automatic;
    int currentStep = 0;
    int moves = 0;
    std::optional<QualityStepper> stepper;
};

} // namespace Tarvik
