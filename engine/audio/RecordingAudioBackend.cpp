/*
 * Simulates a mixer without making sound: it keeps a table of voices, works out from the clock
 * whether each clip would still be sounding, and records every start. Commands look voices up
 * through the Find that logs an error for an unallocated number and then do nothing; queries use
 * the silent one. No step runs when a clip ends, so the end shows only when IsPlaying compares
 * position with length.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

// Hands out the lowest free slot before growing the table: with 0, 1 and 2 in use, releasing 1
// makes 1 the next number. Slots are cleared, not erased, so the other voices keep their numbers.
int RecordingAudioBackend::AllocateVoice() {
    for (size_t i = 0; i < voices.size(); ++i)
        if (!voices[i].allocated) {
            voices[i] = Voice{};
            voices[i].allocated = true;
            return static_cast<int>(i);
        }
    voices.push_back(Voice{});
    voices.back().allocated = true;
    return static_cast<int>(voices.size() - 1);
}

void RecordingAudioBackend::ReleaseVoice(int voice) {
    if (Voice* v = Find(voice, "ReleaseVoice")) *v = Voice{};
}

void RecordingAudioBackend::Play(int voice, const AudioClip& clip, float volume, float pitch, bool loop) {
    Voice* v = Find(voice, "Play");
    if (!v) return;
    v->playing = true;
    v->loop = loop;
    // The length is copied, so the voice keeps no link to the clip.
    v->length = clip.length();
    v->volume = volume;
    v->pitch = pitch;
    v->startedAt = Now();
    v->offset = 0.0;
    World* world = World::CurrentOrNull();
    // Without a world the stamp is the number of earlier plays, so the first gets 0.
    double time = world ? world->clock().unscaledTimeAsDouble() : static_cast<double>(playCount);
    ++playCount;
    // Long headless runs keep the latest plays only; dropping half at once keeps the cost per play flat.
    if (played.size() >= historyLimit) played.erase(played.begin(), played.begin() + historyLimit / 2);
    played.push_back(PlayedSound{clip.name(), volume, pitch, loop, voice, time});
}

void RecordingAudioBackend::Stop(int voice) {
    if (Voice* v = Find(voice, "Stop")) v->playing = false;
}

bool RecordingAudioBackend::IsPlaying(int voice) const {
    const Voice* v = Find(voice);
    // A looping voice plays until stopped, whatever its position. Otherwise a 2 second clip at
    // pitch 2 is over after 1 second.
    return v && v->playing && (v->loop || Position(*v) < v->length);
}

void RecordingAudioBackend::SetVolume(int voice, float volume) {
    if (Voice* v = Find(voice, "SetVolume")) v->volume = volume;
}

void RecordingAudioBackend::SetPitch(int voice, float pitch) {
    Voice* v = Find(voice, "SetPitch");
    if (!v) return;
    // The part already played keeps the old rate; the rest plays at the new one.
    v->offset = Position(*v);
    // The offset had to be taken while the old start and pitch still stood. A 3 second clip that
    // played 1 second at pitch 1 and then goes to pitch 2 needs 1 more second.
    v->startedAt = Now();
    v->pitch = pitch;
}

// Counts only the plays still in the history, so the result can drop once old entries are
// discarded.
int RecordingAudioBackend::CountOf(std::string_view clipName) const {
    return static_cast<int>(std::count_if(played.begin(), played.end(),
                                          [&](const PlayedSound& p) { return p.clip == clipName; }));
}

std::optional<PlayedSound> RecordingAudioBackend::Last() const {
    if (played.empty()) return std::nullopt;
    return played.back();
}

int RecordingAudioBackend::AllocatedVoices() const {
    return static_cast<int>(
        std::count_if(voices.begin(), voices.end(), [](const Voice& v) { return v.allocated; }));
}

int RecordingAudioBackend::PlayingVoices() const {
    int count = 0;
    for (size_t i = 0; i < voices.size(); ++i) count += IsPlaying(static_cast<int>(i)) ? 1 : 0;
    return count;
}

float RecordingAudioBackend::VolumeOf(int voice) const {
    const Voice* v = Find(voice);
    return v ? v->volume : 0.0f;
}

float RecordingAudioBackend::PitchOf(int voice) const {
    const Voice* v = Find(voice);
    return v ? v->pitch : 0.0f;
}

// The pointer goes into the voices vector, so it must not be held across AllocateVoice, which may
// move the elements.
RecordingAudioBackend::Voice* RecordingAudioBackend::Find(int voice, const char* operation) {
    if (Valid(voice)) return &voices[voice];
    Log::Error(std::string("RecordingAudioBackend.") + operation + ": voice " + std::to_string(voice) +
               " is not allocated");
    return nullptr;
}

const RecordingAudioBackend::Voice* RecordingAudioBackend::Find(int voice) const {
    return Valid(voice) ? &voices[voice] : nullptr;
}

bool RecordingAudioBackend::Valid(int voice) const {
    return voice >= 0 && voice < static_cast<int>(voices.size()) && voices[voice].allocated;
}

double RecordingAudioBackend::Position(const Voice& voice) const {
    // A negative pitch counts as zero: the position stands still, and an unfinished clip goes on
    // counting as playing.
    double rate = std::max(voice.pitch, 0.0f);
    return voice.offset + (Now() - voice.startedAt) * rate;
}

// Positions use the world's real time, unlike the unscaled time stamped on records. With no world
// the time stays 0, so a clip of any positive length does not run out by itself.
double RecordingAudioBackend::Now() {
    World* world = World::CurrentOrNull();
    return world ? world->clock().realtimeAsDouble() : 0.0;
}

} // namespace engine
