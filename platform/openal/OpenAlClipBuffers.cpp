/*
 * Finds or uploads the AL buffer for a clip at each play, so samples are converted and sent once
 * and later plays cost a map lookup. A buffer whose entry was replaced waits in a retired list,
 * because a source may still be attached and AL refuses to delete a buffer in use. Clear() frees
 * both groups in one call, so sources must be detached before it runs.
 */
#include "platform/openal/OpenAlClipBuffers.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "platform/openal/OpenAlError.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace platform {

ALuint OpenAlClipBuffers::For(const engine::AudioClip& clip) {
    auto found = entries.find(&clip);
    if (found != entries.end()) {
        if (Describes(found->second, clip)) return found->second.buffer;
        if (found->second.buffer != 0) retired.push_back(found->second.buffer);
        entries.erase(found);
    }
    // A 0 result is stored like any other, so a clip that cannot be uploaded is not tried or
    // logged again at the next play.
    Entry entry{Upload(clip), clip.name(), clip.samples().size(), clip.sampleRate()};
    entries.emplace(&clip, entry);
    return entry.buffer;
}

int OpenAlClipBuffers::Count() const {
    auto uploaded = std::count_if(entries.begin(), entries.end(),
                                  [](const auto& item) { return item.second.buffer != 0; });
    return static_cast<int>(uploaded + retired.size());
}

void OpenAlClipBuffers::Clear() {
    for (const auto& item : entries)
        if (item.second.buffer != 0) retired.push_back(item.second.buffer);
    entries.clear();
    if (retired.empty()) return;
    alDeleteBuffers(static_cast<ALsizei>(retired.size()), retired.data());
    OpenAlError::Check("alDeleteBuffers");
    retired.clear();
}

bool OpenAlClipBuffers::Describes(const Entry& entry, const engine::AudioClip& clip) {
    return entry.name == clip.name() && entry.sampleCount == clip.samples().size() &&
           entry.sampleRate == clip.sampleRate();
}

ALuint OpenAlClipBuffers::Upload(const engine::AudioClip& clip) {
    if (!clip.hasSamples()) {
        engine::Log::Info("Clip '" + clip.name() + "' has no samples; it plays nothing");
        return 0;
    }
    // The byte count must fit the signed ALsizei: at two bytes a sample the limit is 1073741823
    // samples.
    if (clip.sampleRate() <= 0 || clip.samples().size() > INT_MAX / sizeof(ALshort)) {
        engine::Log::Info("Clip '" + clip.name() + "' has no usable sample rate or size; it plays nothing");
        return 0;
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (!OpenAlError::Check("alGenBuffers")) return 0;
    const std::vector<ALshort> pcm = ToPcm16(clip.samples());
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(ALshort)),
                 clip.sampleRate());
    if (OpenAlError::Check("alBufferData")) return buffer;
    // The buffer name exists even though its data was refused; returning 0 loses the name, so it
    // is released here first.
    alDeleteBuffers(1, &buffer);
    OpenAlError::Check("alDeleteBuffers");
    return 0;
}

std::vector<ALshort> OpenAlClipBuffers::ToPcm16(const std::vector<float>& samples) {
    std::vector<ALshort> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float sample) {
        // Clamping lets NaN through and rounding it gives no defined value, so it becomes silence.
        // Otherwise 1.0 gives 32767, -1.0 gives -32767 and 2.5 is cut to 32767.
        if (std::isnan(sample)) return ALshort{0};
        return static_cast<ALshort>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
    });
    return pcm;
}

} // namespace platform
