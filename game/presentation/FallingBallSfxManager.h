#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tarvik {

class GameManager;

// The one place that plays sound effects and keeps the player's sound and vibration switches. Each
// clip has an audio source of its own, so a clip restarts instead of layering over itself while
// different clips sound together. The switches live in the settings store and are read there every
// time, never cached; indicator entities show which way each switch stands.
class FallingBallSfxManager : public engine::Component {
public:
    // Also the index into `clips` and `audioSources`.
    enum class ClipType : std::int32_t {
        scoreUp = 0,
        switchSound = 1,
        loose = 2,
        fireworks1 = 3,
        fireworks2 = 4,
        fireworks3 = 5,
        trainHorn1 = 6,
        trainHorn2 = 7,
        trainHorn3 = 8,
        carDrift = 9,
        explosion = 10,
        shootCar = 11,
        levelWin = 12,
        coin = 13,
        lotteryBlink = 14,
        dailyBonusReward = 15,
    };
    static constexpr int clipTypeCount = 16;

    static constexpr const char* sfxKey = "sfxEnabled";
    static constexpr const char* vibrationKey = "vibrationEnabled";
    static constexpr int slightPulseMilliseconds = 20;
    static constexpr int slightPulseAmplitude = 1;

    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    std::vector<engine::AudioSource*> audioSources; // on this entity, made in Start
    std::vector<engine::Ref<engine::Entity>> sfxOnEntities;
    std::vector<engine::Ref<engine::Entity>> sfxOffEntities;
    std::vector<engine::Ref<engine::Entity>> vibrationOnEntities;
    std::vector<engine::Ref<engine::Entity>> vibrationOffEntities;

    // The scene's manager, or null without a log line: sound is optional.
    static FallingBallSfxManager* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void PlaySound(ClipType clip);
    // Volume 0..1; the pitch (playback-rate factor) goes to the source unchanged.
    void PlaySound(ClipType clip, float volume, float pitch);

    bool sfxEnabled() const;
    void SetSfxEnabled(bool value);
    bool vibrationEnabled() const;
    void SetVibrationEnabled(bool value);

    // Bound to the menu's switch buttons.
    void SwitchSoundEnabled();
    void SwitchVibrationEnabled();

    // One short, weak pulse. Callers check vibrationEnabled() first.
    void SlightVibration();

private:
    void HandleGameOverBegins();
    engine::Ref<GameManager> joinedGame;
    void RefreshSfxIndicators();
    void RefreshVibrationIndicators();
    static void ShowIndicators(const std::vector<engine::Ref<engine::Entity>>& onEntities,
                               const std::vector<engine::Ref<engine::Entity>>& offEntities, bool on);
    static bool ReadSwitch(const std::string& key);
    static void WriteSwitch(const std::string& key, bool on);
};

} // namespace Tarvik
