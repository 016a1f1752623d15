#include "game/presentation/FallingBallSfxManager.h"

#include "engine/core/Log.h"
#include "engine/device/Vibration.h"
#include "engine/settings/SettingsStore.h"
#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/core/InstanceLookup.h"

namespace Tarvik {

FallingBallSfxManager* FallingBallSfxManager::Instance() {
    static engine::Ref<FallingBallSfxManager> cache;
    return FindQuietly(cache);
}

// Joined as it wakes, before the popup joins as it starts: the loss is heard before the popup counts down.
void FallingBallSfxManager::Awake() {
    joinedGame = world().FindObjectOfType<GameManager>();
    if (GameManager* game = joinedGame.Get()) game->OnGameOverBegins.Join(this, &FallingBallSfxManager::HandleGameOverBegins);
}

void FallingBallSfxManager::Start() {
    audioSources.assign(clips.size(), nullptr);
    for (size_t i = 0; i < clips.size(); ++i) {
        audioSources[i] = &entity().AddComponent<engine::AudioSource>();
        audioSources[i]->clip = clips[i];
    }
    RefreshSfxIndicators();
    RefreshVibrationIndicators();
}

void FallingBallSfxManager::OnDestroy() {
    if (GameManager* game = joinedGame.Get()) game->OnGameOverBegins.Leave(this, &FallingBallSfxManager::HandleGameOverBegins);
}

void FallingBallSfxManager::HandleGameOverBegins() { PlaySound(ClipType::loose); }

void FallingBallSfxManager::PlaySound(ClipType clip) { PlaySound(clip, 1.0f, 1.0f); }

void FallingBallSfxManager::PlaySound(ClipType clip, float volume, float pitch) {
    if (!sfxEnabled()) return;
    const auto index = static_cast<size_t>(clip);
    if (index >= audioSources.size() || !audioSources[index]) {
        // A scene with fewer clips than types, or a call before Start: nothing to play it on.
        engine::Log::Error("FallingBallSfxManager: no audio source for clip " +
                           std::to_string(static_cast<int>(clip)));
        return;
    }
    engine::AudioSource& source = *audioSources[index];
    source.SetVolume(volume);
    source.SetPitch(pitch);
    source.Play();
}

namespace {

// Read on every launch: made once, so a read builds no key string.
const std::string& SfxKeyText() {
    static const std::string key = FallingBallSfxManager::sfxKey;
    return key;
}

const std::string& VibrationKeyText() {
    static const std::string key = FallingBallSfxManager::vibrationKey;
    return key;
}

} // namespace

bool FallingBallSfxManager::sfxEnabled() const { return ReadSwitch(SfxKeyText()); }

void FallingBallSfxManager::SetSfxEnabled(bool value) { WriteSwitch(SfxKeyText(), value); }

bool FallingBallSfxManager::vibrationEnabled() const { return ReadSwitch(VibrationKeyText()); }

void FallingBallSfxManager::SetVibrationEnabled(bool value) { WriteSwitch(VibrationKeyText(), value); }

// The click plays before the switch flips, so turning sound off is still heard and turning it on is not.
void FallingBallSfxManager::SwitchSoundEnabled() {
    PlaySound(ClipType::switchSound);
    SetSfxEnabled(!sfxEnabled());
    RefreshSfxIndicators();
}

void FallingBallSfxManager::SwitchVibrationEnabled() {
    PlaySound(ClipType::switchSound);
    SetVibrationEnabled(!vibrationEnabled());
    RefreshVibrationIndicators();
    if (vibrationEnabled()) SlightVibration();
}

void FallingBallSfxManager::SlightVibration() {
    engine::Vibration& motor = engine::Vibration::Current();
    motor.Cancel();
    motor.Vibrate(slightPulseMilliseconds, slightPulseAmplitude);
}

void FallingBallSfxManager::RefreshSfxIndicators() {
    ShowIndicators(sfxOnEntities, sfxOffEntities, sfxEnabled());
}

void FallingBallSfxManager::RefreshVibrationIndicators() {
    ShowIndicators(vibrationOnEntities, vibrationOffEntities, vibrationEnabled());
}

void FallingBallSfxManager::ShowIndicators(const std::vector<engine::Ref<engine::Entity>>& onEntities,
                                           const std::vector<engine::Ref<engine::Entity>>& offEntities,
                                           bool on) {
    for (const engine::Ref<engine::Entity>& entity : onEntities)
        if (entity) entity->SetActive(on);
    for (const engine::Ref<engine::Entity>& entity : offEntities)
        if (entity) entity->SetActive(!on);
}

// Only an exact 1 is on, so a damaged value reads as off and the next press repairs it.
bool FallingBallSfxManager::ReadSwitch(const std::string& key) {
    return engine::SettingsStore::Current().GetInt(key, 1) == 1;
}

void FallingBallSfxManager::WriteSwitch(const std::string& key, bool on) {
    engine::SettingsStore::Current().SetInt(key, on ? 1 : 0);
}

} // namespace Tarvik
