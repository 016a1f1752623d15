#include "content/audio/GameClips.h"

#include "engine/audio/ToneSynth.h"
#include "game/presentation/FallingBallSfxManager.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace content::GameClips {

namespace {

using Clip = std::shared_ptr<engine::AudioClip>;
using Synth = engine::ToneSynth;
using Adsr = engine::ToneSynth::Adsr;
using Wave = engine::ToneSynth::Wave;
using Mode = engine::ToneSynth::FilterMode;
using ClipType = Tarvik::FallingBallSfxManager::ClipType;

// Pitches used below, in Hz.
constexpr float c5 = 523.25f, e5 = 659.25f, g5 = 783.99f, c6 = 1046.5f, e6 = 1318.5f, g6 = 1568.0f;

// Callers raise its pitch step by step while a result counts up, so it stays short and plain.
Clip ScoreUp() {
    return Synth::Note("scoreUp", Wave::sine, 988.0f, 1175.0f, 0.07f, {0.003f, 0.05f, 0.3f, 0.02f}, 0.8f);
}

Clip SwitchClick() {
    // A 25 ms burst of band-passed noise gives the snap, and a quieter 1700 Hz blip gives it a
    // pitch.
    return Synth::Mix(
        "switchSound",
        {{Synth::FilteredNoise("", 0.025f, {Mode::bandPass, 3000.0f, 3000.0f, 4.0f},
                               {0.0005f, 0.02f, 0.0f, 0.003f})},
         {Synth::Note("", Wave::sine, 1700.0f, 1700.0f, 0.03f, {0.001f, 0.025f, 0.0f, 0.004f}), 0.0f, 0.6f}},
        0.8f);
}

Clip Lose() {
    const Adsr shape{0.01f, 0.2f, 0.8f, 0.25f};
    // Both tones slide down together, the square wave an octave below the triangle (310 against
    // 620 Hz, 70 against 140). The low level of 0.32 belongs to the balance described at
    // Explosion, so do not raise it alone.
    return Synth::Mix("loose",
                      {{Synth::Note("", Wave::triangle, 620.0f, 140.0f, 0.9f, shape)},
                       {Synth::Note("", Wave::square, 310.0f, 70.0f, 0.9f, shape), 0.0f, 0.25f}},
                      0.32f);
}

// A deep thud of low-passed noise whose corner falls, the body of fireworks and explosions.
Clip Boom(float seconds, float fromHz, float toHz, std::uint32_t seed) {
    // The envelope scales with the length and has no sustain, so the noise fades all the way: 0.6
    // s gives a decay of 0.54 s and a release of 0.06 s.
    return Synth::FilteredNoise("", seconds, {Mode::lowPass, fromHz, toHz, 0.9f},
                                {0.002f, seconds * 0.9f, 0.0f, seconds * 0.1f}, 1.0f, seed);
}

Clip Sparkle(float seconds, float popsPerSecond, std::uint32_t seed) {
    // The decay equals the whole length, so the pops thin out in loudness instead of stopping
    // abruptly.
    return Synth::Crackle("", seconds, popsPerSecond, {0.01f, seconds, 0.0f, 0.1f}, 1.0f, seed);
}

Clip Fireworks1() {
    const Clip whistle = Synth::Note("", Wave::sine, 900.0f, 2200.0f, 0.35f, {0.05f, 0.0f, 1.0f, 0.05f});
    // The burst starts at 0.35 s, exactly when the rising whistle ends, and the crackle follows
    // 0.1 s later. If the whistle's length changes, move both starts with it.
    return Synth::Mix("fireworks1",
                      {{whistle, 0.0f, 0.35f},
                       {Boom(0.6f, 900.0f, 200.0f, 11), 0.35f},
                       {Sparkle(0.9f, 60.0f, 12), 0.45f, 0.5f}},
                      0.9f);
}

Clip Fireworks2() {
    // Two bursts a quarter of a second apart, the second lower and softer, with crackle spread
    // across both.
    return Synth::Mix("fireworks2",
                      {{Boom(0.5f, 1100.0f, 180.0f, 21)},
                       {Boom(0.5f, 800.0f, 150.0f, 22), 0.25f, 0.8f},
                       {Sparkle(1.0f, 90.0f, 23), 0.1f, 0.5f}},
                      0.9f);
}

Clip Fireworks3() {
    // Band-passed rather than low-passed like Boom, so this one sounds hollow and has no deep
    // thud.
    const Clip ring = Synth::FilteredNoise("", 0.5f, {Mode::bandPass, 600.0f, 400.0f, 1.5f},
                                           {0.002f, 0.45f, 0.0f, 0.05f}, 1.0f, 31);
    return Synth::Mix("fireworks3", {{ring}, {Sparkle(1.2f, 40.0f, 32), 0.15f, 0.6f}}, 0.9f);
}

// Two notes a third or so apart: the classic two-tone train horn.
Clip TrainHorn(const char* name, float low, float high) {
    // The three horns differ only in name and pitch. Build passes pairs such as 311.1 and 370 Hz,
    // a ratio of about 1.19, or 261.6 and 329.6 Hz, about 1.26.
    return Synth::Horn(name, {low, high}, 0.6f, 12.0f, {0.04f, 0.1f, 0.85f, 0.12f}, 0.8f);
}

Clip CarDrift() {
    // Narrow-band noise makes the squeal and a faint sine steadies its pitch. Both share one
    // envelope and fall together, so they are heard as a single sound.
    return Synth::Mix(
        "carDrift",
        {{Synth::FilteredNoise("", 0.4f, {Mode::bandPass, 2600.0f, 2100.0f, 12.0f},
                               {0.03f, 0.1f, 0.7f, 0.12f}, 1.0f, 41)},
         {Synth::Note("", Wave::sine, 1900.0f, 1700.0f, 0.4f, {0.03f, 0.1f, 0.7f, 0.12f}), 0.0f, 0.25f}},
        0.9f);
}

// A crash sounds the explosion, the lost-run tune and the last launches at once: their peaks are
// set so that together they stay under -1 dBFS (0.89 of full scale).
Clip Explosion() {
    // A short sine falling from 110 to 40 Hz adds weight to the start of the longer noise burst.
    const Clip thump = Synth::Note("", Wave::sine, 110.0f, 40.0f, 0.35f, {0.002f, 0.3f, 0.0f, 0.05f});
    return Synth::Mix("explosion", {{Boom(0.8f, 1200.0f, 90.0f, 51)}, {thump, 0.0f, 0.8f}}, 0.5f);
}

// A whoosh over a rising engine note; the launcher raises its pitch shot by shot.
Clip ShootCar() {
    const Clip whoosh = Synth::FilteredNoise("", 0.3f, {Mode::bandPass, 500.0f, 2500.0f, 2.0f},
                                             {0.08f, 0.15f, 0.4f, 0.08f}, 1.0f, 61);
    const Clip motor = Synth::Note("", Wave::saw, 90.0f, 200.0f, 0.3f, {0.02f, 0.2f, 0.5f, 0.08f});
    // Its level is part of the same balance as Explosion and Lose, since launches can still be
    // sounding during a crash.
    return Synth::Mix("shootCar", {{whoosh}, {motor, 0.0f, 0.35f}}, 0.5f);
}

Clip LevelWin() {
    const Adsr shape{0.005f, 0.1f, 0.6f, 0.05f};
    const float notes[] = {c5, e5, g5};
    std::vector<Synth::Layer> layers;
    // Notes start 0.12 s apart but last 0.16 s, so each runs into the next without a gap.
    for (int i = 0; i < 3; ++i)
        layers.push_back({Synth::Note("", Wave::triangle, notes[i], notes[i], 0.16f, shape), 0.12f * i});
    // Starts at 0.36 s, the fourth step of the same 0.12 s rhythm, and is held longer to close the
    // tune.
    layers.push_back({Synth::Note("", Wave::triangle, c6, c6, 0.5f, {0.005f, 0.2f, 0.5f, 0.2f}), 0.36f});
    return Synth::Mix("levelWin", layers, 0.9f);
}

Clip Coin() {
    // The higher note enters at 0.07 s, just as the first one ends, and rings longer.
    return Synth::Mix(
        "coin",
        {{Synth::Note("", Wave::square, g6, g6, 0.07f, {0.002f, 0.05f, 0.5f, 0.02f})},
         {Synth::Note("", Wave::square, 2093.0f, 2093.0f, 0.18f, {0.002f, 0.15f, 0.2f, 0.05f}), 0.07f}},
        0.6f);
}

// Kept very short: the last flashes of the lottery play it at six times the rate.
Clip LotteryBlink() {
    // At six times the rate, the 40 ms tone lasts only about 7 ms.
    return Synth::Mix(
        "lotteryBlink",
        {{Synth::Note("", Wave::triangle, 1400.0f, 1400.0f, 0.04f, {0.001f, 0.035f, 0.0f, 0.005f})},
         {Synth::FilteredNoise("", 0.02f, {Mode::bandPass, 4000.0f, 4000.0f, 3.0f},
                               {0.0005f, 0.015f, 0.0f, 0.003f}, 1.0f, 71),
          0.0f, 0.4f}},
        0.8f);
}

// A struck bell: the note and a faster-dying partial that is not a whole multiple of it.
Clip Bell(float frequency) {
    // The partial lasts half as long as the note: for 783.99 Hz it lies near 2164 Hz. The clip has
    // no name because it serves only as a layer of DailyReward.
    return Synth::Mix(
        "", {{Synth::Note("", Wave::sine, frequency, frequency, 0.7f, {0.002f, 0.65f, 0.0f, 0.05f})},
             {Synth::Note("", Wave::sine, frequency * 2.76f, frequency * 2.76f, 0.35f,
                          {0.002f, 0.3f, 0.0f, 0.05f}),
              0.0f, 0.3f}});
}

Clip DailyReward() {
    const float notes[] = {g5, c6, e6, g6};
    std::vector<Synth::Layer> layers;
    // Bells start 0.1 s apart and last 0.7 s, so the early ones are still ringing when the fourth
    // enters at 0.3 s.
    for (int i = 0; i < 4; ++i) layers.push_back({Bell(notes[i]), 0.1f * i, 0.8f});
    return Synth::Mix("dailyBonusReward", layers, 0.85f);
}

// The effects by clip type, each made when its turn comes.
struct Effect {
    ClipType type;
    Clip (*make)();
};
const std::array<Effect, 16> effects = {{
    {ClipType::scoreUp, ScoreUp},
    {ClipType::switchSound, SwitchClick},
    {ClipType::loose, Lose},
    {ClipType::fireworks1, Fireworks1},
    {ClipType::fireworks2, Fireworks2},
    {ClipType::fireworks3, Fireworks3},
    {ClipType::trainHorn1, [] { return TrainHorn("trainHorn1", 311.1f, 370.0f); }},
    {ClipType::trainHorn2, [] { return TrainHorn("trainHorn2", 261.6f, 329.6f); }},
    {ClipType::trainHorn3, [] { return TrainHorn("trainHorn3", 207.7f, 261.6f); }},
    {ClipType::carDrift, CarDrift},
    {ClipType::explosion, Explosion},
    {ClipType::shootCar, ShootCar},
    {ClipType::levelWin, LevelWin},
    {ClipType::coin, Coin},
    {ClipType::lotteryBlink, LotteryBlink},
    {ClipType::dailyBonusReward, DailyReward},
}};

float Midi(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// Eight bars at 96 beats a minute in C: a soft pad and a round bass under a plucked pentatonic
// tune, a light kick and hi-hat. Gentle and without a hook that nags, so it can run for an hour.
constexpr float beat = 60.0f / 96.0f, bar = 4.0f * beat, eighth = beat / 2.0f;
constexpr int bars = 8;

// Bar b's notes, added to layers.
void MusicBar(size_t b, std::vector<Synth::Layer>& layers) {
    struct Chord {
        int bass, fifth;
        std::array<int, 3> pad;
    };
    const std::array<Chord, 8> chords = {{{48, 55, {60, 64, 67}},   // C
                                          {45, 52, {57, 60, 64}},   // Am
                                          {41, 48, {57, 60, 65}},   // F
                                          {43, 50, {55, 59, 62}},   // G
                                          {48, 55, {60, 64, 67}},   // C
                                          {40, 47, {55, 59, 64}},   // Em
                                          {41, 48, {57, 60, 65}},   // F
                                          {43, 50, {55, 59, 62}}}}; // G
    constexpr int rest = -1;
    const std::array<std::array<int, 8>, 8> tune = {{{76, rest, 79, rest, 81, 79, 76, rest},
                                                     {72, rest, 76, rest, 74, 72, 69, rest},
                                                     {69, 72, 74, rest, 76, rest, 74, 72},
                                                     {74, rest, 79, rest, 76, 74, rest, rest},
                                                     {76, 79, rest, 84, rest, 81, 79, rest},
                                                     {79, rest, 76, rest, 74, rest, 76, rest},
                                                     {81, rest, 79, 76, rest, 74, 72, rest},
                                                     {74, rest, 76, rest, 79, rest, rest, rest}}};
    const Adsr padShape{0.35f, 0.6f, 0.6f, 0.7f};
    const Adsr bassShape{0.01f, 0.35f, 0.45f, 0.12f};
    const Adsr pluckShape{0.004f, 0.28f, 0.0f, 0.05f};
    const Clip kick = Synth::Note("", Wave::sine, 130.0f, 48.0f, 0.16f, {0.002f, 0.12f, 0.0f, 0.03f});
    const Clip hat = Synth::FilteredNoise("", 0.045f, {Mode::bandPass, 8000.0f, 8000.0f, 1.5f},
                                          {0.001f, 0.04f, 0.0f, 0.005f}, 1.0f, 31);
    const float at = static_cast<float>(b) * bar;
    const Chord& chord = chords[b];
    // The pad rings a little into the next bar; the loop carries the last bar's tail to the start.
    for (int note : chord.pad)
        layers.push_back({Synth::Note("", Wave::sine, Midi(note), Midi(note), bar + 0.6f, padShape), at, 0.16f});
    layers.push_back({Synth::Note("", Wave::triangle, Midi(chord.bass), Midi(chord.bass), beat * 1.6f, bassShape), at, 0.5f});
    layers.push_back(
        {Synth::Note("", Wave::triangle, Midi(chord.fifth), Midi(chord.fifth), beat * 1.6f, bassShape), at + 2.0f * beat, 0.4f});
    for (int i = 0; i < 8; ++i) {
        const float when = at + static_cast<float>(i) * eighth;
        if (i % 4 == 0) layers.push_back({kick, when, 0.35f});
        if (i % 2 == 1) layers.push_back({hat, when, 0.07f});
        const int note = tune[b][static_cast<size_t>(i)];
        if (note != rest)
            layers.push_back({Synth::Note("", Wave::triangle, Midi(note), Midi(note), 0.4f, pluckShape), when, 0.3f});
    }
}

// What has been made so far: the effects in clip order, then the music's bars, then its mix.
struct Made {
    std::vector<Clip> clips = std::vector<Clip>(Tarvik::FallingBallSfxManager::clipTypeCount);
    size_t effectsMade = 0;
    std::vector<Synth::Layer> musicLayers;
    size_t barsMade = 0;
    Clip music;
};

Made& Store() {
    static Made made;
    return made;
}

} // namespace

bool PrepareSome() {
    Made& made = Store();
    if (made.effectsMade < effects.size()) {
        const Effect& effect = effects[made.effectsMade++];
        made.clips[static_cast<std::size_t>(effect.type)] = effect.make();
    } else if (made.barsMade < bars) {
        MusicBar(made.barsMade++, made.musicLayers);
    } else if (!made.music) {
        made.music = Synth::Loop("music", made.musicLayers, bars * bar, 0.9f);
        made.musicLayers.clear();
    }
    return made.music != nullptr;
}

Clip Music() {
    while (!PrepareSome()) {
    }
    return Store().music;
}

std::vector<std::shared_ptr<engine::AudioClip>> Make() {
    while (!PrepareSome()) {
    }
    return Store().clips;
}

} // namespace content::GameClips
