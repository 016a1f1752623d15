/*
 * Reads the rivals' names and keeps a pool of tags that it hides whenever a level starts loading.
 * Awake splits the names, joins two events of the level manager and builds the pool only when
 * there are names; OnDestroy leaves those same events. The pool starts with the manager's own
 * first child, which is also the template for the others.
 */
#include "game/scoring/MultiplayerManager.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/LevelManager.h"
#include "game/scoring/MultiplayerLabel.h"
#include "game/scoring/RivalNames.h"

namespace Tarvik {

std::vector<std::string> MultiplayerManager::SplitNames(const std::string& text) { return RivalNames::Split(text); }

void MultiplayerManager::Awake() {
    // Without names there is nobody to label: no pool.
    if (!namesFile || namesFile->empty()) {
        engine::Log::Error("[Kelvo] MultiplayerManager: the rival names file is unreadable or empty; no labels");
        names.clear();
    } else {
        names = SplitNames(*namesFile);
    }
    // Kept so that OnDestroy leaves the very manager joined here, without looking up the instance
    // again.
    joinedLevels = LevelManager::Instance();
    if (LevelManager* levels = joinedLevels.Get()) {
        levels->OnLevelLoadStarts.Join(this, &MultiplayerManager::HandleLevelLoadStarts);
        levels->OnLevelLoadIsDone.Join(this, &MultiplayerManager::HandleLevelLoadIsDone);
    }
    // A non-empty text splits into at least one name, so only an unreadable or empty file skips
    // the pool.
    if (!names.empty()) BuildPool();
}

void MultiplayerManager::OnDestroy() {
    if (LevelManager* levels = joinedLevels.Get()) {
        levels->OnLevelLoadStarts.Leave(this, &MultiplayerManager::HandleLevelLoadStarts);
        levels->OnLevelLoadIsDone.Leave(this, &MultiplayerManager::HandleLevelLoadIsDone);
    }
}

void MultiplayerManager::BuildPool() {
    labels.clear();
    if (transform().childCount() == 0) {
        engine::Log::Error("[Kelvo] MultiplayerManager has no label template (first child)");
        return;
    }
    engine::Entity& first = transform().GetChild(0)->entity();
    MultiplayerLabel* firstLabel = first.GetComponent<MultiplayerLabel>();
    if (!firstLabel) {
        engine::Log::Error("[Kelvo] MultiplayerManager has no label template (first child)");
        return;
    }
    labels.push_back(firstLabel);
    // Counting starts at 1 because the template is itself in the pool: a length of 10 means the
    // template and 9 copies. A copy that fails or lacks the component is passed over, so go by the
    // size of labels, not by labelsBufferLength.
    for (int i = 1; i < labelsBufferLength; ++i)
        if (engine::Entity* copy = world().Instantiate(first, &transform()))
            if (MultiplayerLabel* label = copy->GetComponent<MultiplayerLabel>()) labels.push_back(label);
}

void MultiplayerManager::HandleLevelLoadStarts() {
    for (MultiplayerLabel* label : labels) label->Disable();
}

// Nothing places rivals yet.
void MultiplayerManager::HandleLevelLoadIsDone() {}
void MultiplayerManager::GenerateRandomLabels() {}

} // namespace Tarvik
