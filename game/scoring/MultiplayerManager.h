#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

#include <optional>
#include <string>
#include <vector>

namespace Tarvik {

class LevelManager;
class MultiplayerLabel;

// Name tags of made-up rivals: the names come from a text file, one per line; a small pool of
// labels is kept hidden and put away whenever a level starts loading. Which rivals a level shows,
// and where, is not decided yet, so no label is placed.
class MultiplayerManager : public engine::Component {
public:
    struct FixedFlagID {
        int fromNameID = 0;
        int toNameID = 0;
        int flagID = 0;
    };

    // The file's text; empty when it could not be read.
    std::optional<std::string> namesFile;
    std::vector<std::string> names;
    std::vector<engine::Sprite> flagSprites;
    int labelsBufferLength = 10;
    std::vector<MultiplayerLabel*> labels;
    std::vector<FixedFlagID> fixedFlagID;

    void Awake() override;
    void OnDestroy() override;

    void HandleLevelLoadStarts();
    void HandleLevelLoadIsDone();
    void GenerateRandomLabels();

    // The names of the file's text (RivalNames::Split).
    static std::vector<std::string> SplitNames(const std::string& text);

private:
    void BuildPool();
    engine::Ref<LevelManager> joinedLevels;
};

} // namespace Tarvik
