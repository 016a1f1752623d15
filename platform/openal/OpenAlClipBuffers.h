#pragma once

#include <AL/al.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class AudioClip;
}

namespace platform {

// One AL buffer per clip, uploaded at its first play as 16-bit mono and kept until Clear().
// Clips are keyed by address; the entry also remembers the clip's name and size so a new clip
// built where a freed one lived gets its own buffer instead of the old sound.
class OpenAlClipBuffers {
public:
    // The clip's buffer, or 0 when it has nothing to play (no samples, no rate, failed upload);
    // that case is logged once per clip.
    ALuint For(const engine::AudioClip& clip);
    int Count() const;
    // Deletes every buffer; no source may still hold one.
    void Clear();

private:
    struct Entry {
        ALuint buffer = 0;
        std::string name;
        size_t sampleCount = 0;
        int sampleRate = 0;
    };

    static bool Describes(const Entry& entry, const engine::AudioClip& clip);
    static ALuint Upload(const engine::AudioClip& clip);
    static std::vector<ALshort> ToPcm16(const std::vector<float>& samples);

    std::unordered_map<const engine::AudioClip*, Entry> entries;
    std::vector<ALuint> retired; // buffers of clips whose address was reused; a source may hold one
};

} // namespace platform
