#pragma once

#include "engine/text/Texts.h"

namespace Tarvik::testing {

// A fixture's first base: the language is set before the scene is built (the boards take their
// words as they are made) and back to Chinese, every other test's, after it.
struct ChosenLanguage {
    explicit ChosenLanguage(engine::Language language) { engine::Texts::SetLanguage(language); }
    ~ChosenLanguage() { engine::Texts::SetLanguage(engine::Language::zh); }
    ChosenLanguage(const ChosenLanguage&) = delete;
    ChosenLanguage& operator=(const ChosenLanguage&) = delete;
};

} // namespace Tarvik::testing
