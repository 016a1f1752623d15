/*
 * Logs the same text the game receives, after the real source answers.
 */
#include "engine/replay/RecordingDateSource.h"

#include "engine/replay/ReplayLog.h"

namespace engine {

std::string RecordingDateSource::LocalDateText() {
    std::string text = inner.LocalDateText();
    log.HeardDate(text);
    return text;
}

} // namespace engine
