#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Text;
}

namespace Tarvik {

// A text that cycles through suffixes ("Loading", "Loading.", …) on game time.
class LoadingTxtAnim : public engine::Component {
public:
    std::string txt;
    std::vector<std::string> suffixes;
    float changeInterval = 0.25f;
    engine::Ref<engine::Text> text;
    int currentSuffixIndex = 0;
    float nextChangeTime = 0.0f;

    void Start() override;
    void Update() override;

private:
    void Change();
};

} // namespace Tarvik
