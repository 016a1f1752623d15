#include "engine/audio/ToneSynth.h"
#include "engine/core/Log.h"
#include "platform/openal/OpenAlAudioBackend.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// OpenAL Soft reads its driver choice and config once, at its first call in a process, and
// this process may have made that call already. These tests therefore run their AL part in a
// fresh process: the threadsafe death-test style re-executes the test binary for the child.
namespace platform {
namespace {

namespace fs = std::filesystem;
using engine::ToneSynth;

constexpr int noWaveDriver = 3;

// While alive, death tests run their child as a freshly started copy of this binary.
class FreshProcess {
public:
    FreshProcess() : previous(GTEST_FLAG_GET(death_test_style)) {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
    ~FreshProcess() { GTEST_FLAG_SET(death_test_style, previous); }
    FreshProcess(const FreshProcess&) = delete;
    FreshProcess& operator=(const FreshProcess&) = delete;

private:
    std::string previous;
};

// A scratch folder shared with the child: the child re-runs the test body, and finds the
// parent's folder in its inherited environment instead of making its own.
fs::path SharedScratch(const char* variable) {
    if (const char* inherited = std::getenv(variable)) return inherited;
    std::string pattern = (fs::temp_directory_path() / "tarvik-openal-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    if (!made) return {};
    setenv(variable, made, 1);
    return made;
}

[[noreturn]] void PlayToneIntoWaveFile(const fs::path& config) {
    unsetenv("ALSOFT_DRIVERS"); // it would override the config's driver list
    setenv("ALSOFT_CONF", config.c_str(), 1);
    auto backend = OpenAlAudioBackend::Open();
    if (!backend) std::_Exit(noWaveDriver);
    auto tone = ToneSynth::Tone("a", 440.0f, 0.3f, 0.8f);
    backend->Play(backend->AllocateVoice(), *tone, 1.0f, 1.5f, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    backend.reset(); // closing the device completes the file's header
    std::_Exit(0);
}

struct WaveFile {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<std::int16_t> firstChannel;
};

std::uint32_t LittleEndian(const std::string& bytes, size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Reads a RIFF WAVE file of 16-bit samples; a data chunk whose size was never written runs to the end.
WaveFile ReadWave(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    WaveFile wave;
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return wave;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const size_t size = std::min<size_t>(LittleEndian(bytes, at + 4, 4), bytes.size() - at - 8);
        if (id == "fmt " && size >= 16) {
            wave.channels = static_cast<int>(LittleEndian(bytes, at + 10, 2));
            wave.rate = static_cast<int>(LittleEndian(bytes, at + 12, 4));
            wave.bits = static_cast<int>(LittleEndian(bytes, at + 22, 2));
        }
        if (id == "data" && wave.bits == 16 && wave.channels > 0) {
            const size_t frame = 2 * static_cast<size_t>(wave.channels);
            for (size_t s = at + 8; s + frame <= at + 8 + size; s += frame)
                wave.firstChannel.push_back(static_cast<std::int16_t>(LittleEndian(bytes, s, 2)));
        }
        at += 8 + size + (size & 1);
    }
    return wave;
}

// The frequency of the loud part of a recorded sine, from its sign changes.
double LoudFrequency(const WaveFile& wave, int threshold) {
    const auto& s = wave.firstChannel;
    auto loud = [&](std::int16_t v) { return std::abs(v) > threshold; };
    const auto first = std::find_if(s.begin(), s.end(), loud);
    const auto last = std::find_if(s.rbegin(), s.rend(), loud).base();
    if (first >= last) return 0.0;
    int changes = 0;
    for (auto it = first + 1; it != last; ++it) changes += (*(it - 1) < 0) != (*it < 0) ? 1 : 0;
    return changes / 2.0 / (static_cast<double>(last - first) / wave.rate);
}

TEST(OpenAlDeviceTest, WaveWriterRecordsTheToneAtItsPitch) {
    const fs::path dir = SharedScratch("TARVIK_OPENAL_WAVE_DIR");
    ASSERT_FALSE(dir.empty());
    const fs::path config = dir / "alsoft.conf";
    const fs::path output = dir / "out.wav";
    std::ofstream(config) << "[general]\ndrivers=wave\nsample-type=int16\n[wave]\nfile=" << output.string()
                          << "\n";
    int status = -1;
    {
        FreshProcess fresh;
        auto finished = [&status](int s) {
            status = s;
            return WIFEXITED(s) && (WEXITSTATUS(s) == 0 || WEXITSTATUS(s) == noWaveDriver);
        };
        EXPECT_EXIT(PlayToneIntoWaveFile(config), finished, "");
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == noWaveDriver) {
        fs::remove_all(dir);
        GTEST_SKIP() << "OpenAL Soft's wave writer did not open a device";
    }
    const WaveFile wave = ReadWave(output);
    fs::remove_all(dir);
    unsetenv("TARVIK_OPENAL_WAVE_DIR");
    ASSERT_EQ(wave.bits, 16);
    ASSERT_GT(wave.rate, 0);
    ASSERT_FALSE(wave.firstChannel.empty());
    int peak = 0;
    for (std::int16_t v : wave.firstChannel) peak = std::max(peak, std::abs(static_cast<int>(v)));
    // 0.8 of full scale, less the panning of a mono source onto two speakers.
    EXPECT_GT(peak, 32767 / 4);
    // A 440 Hz tone at pitch 1.5 comes out at 660 Hz (a wrong buffer rate or a lost pitch would not).
    EXPECT_NEAR(LoudFrequency(wave, peak / 4), 660.0, 660.0 * 0.05);
}

// Tones one after the other with a short silence between them, each at its pitch.
[[noreturn]] void PlayPitchesIntoWaveFile(const fs::path& config, const std::vector<float>& pitches) {
    unsetenv("ALSOFT_DRIVERS");
    setenv("ALSOFT_CONF", config.c_str(), 1);
    auto backend = OpenAlAudioBackend::Open();
    if (!backend) std::_Exit(noWaveDriver);
    auto tone = ToneSynth::Tone("a", 440.0f, 1.0f, 0.8f);
    const int voice = backend->AllocateVoice();
    for (float pitch : pitches) {
        backend->Play(voice, *tone, 1.0f, pitch, false);
        for (int i = 0; i < 300 && backend->IsPlaying(voice); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    backend.reset();
    std::_Exit(0);
}

// The frequency of each loud stretch of a recording, in order; a quiet run of 20 ms or more parts
// two stretches (far longer than the half wave of any tone played here).
std::vector<double> StretchFrequencies(const WaveFile& wave, int threshold) {
    const auto& s = wave.firstChannel;
    const size_t gap = static_cast<size_t>(wave.rate / 50);
    std::vector<std::pair<size_t, size_t>> stretches; // first and last loud sample of each
    for (size_t i = 0; i < s.size(); ++i) {
        if (std::abs(s[i]) <= threshold) continue;
        if (stretches.empty() || i - stretches.back().second > gap)
            stretches.emplace_back(i, i);
        else
            stretches.back().second = i;
    }
    std::vector<double> frequencies;
    for (const auto& [first, last] : stretches) {
        int changes = 0;
        for (size_t i = first + 1; i <= last; ++i) changes += (s[i - 1] < 0) != (s[i] < 0) ? 1 : 0;
        frequencies.push_back(changes / 2.0 / (static_cast<double>(last - first + 1) / wave.rate));
    }
    return frequencies;
}

TEST(OpenAlDeviceTest, HighPitchesPlayAsGivenUpToTheClamp) {
    struct Case {
        const char* name;
        float pitch;
        double heardHz;
    };
    // 6 is what the launch sound reaches after 200 cars in a row. Far above the limit, OpenAL Soft
    // 1.19 plays up to 255x on its own, so without the clamp 40 would be heard at 17.6 kHz there.
    const Case cases[] = {
        {"raised launch pitch", 6.0f, 440.0 * 6},
        {"far above the limit", 40.0f, 440.0 * OpenAlAudioBackend::maxPitch},
    };
    const fs::path dir = SharedScratch("TARVIK_OPENAL_PITCH_DIR");
    ASSERT_FALSE(dir.empty());
    const fs::path config = dir / "alsoft.conf";
    const fs::path output = dir / "out.wav";
    std::ofstream(config) << "[general]\ndrivers=wave\nsample-type=int16\n[wave]\nfile=" << output.string()
                          << "\n";
    std::vector<float> pitches;
    for (const Case& c : cases) pitches.push_back(c.pitch);
    int status = -1;
    {
        FreshProcess fresh;
        auto finished = [&status](int s) {
            status = s;
            return WIFEXITED(s) && (WEXITSTATUS(s) == 0 || WEXITSTATUS(s) == noWaveDriver);
        };
        EXPECT_EXIT(PlayPitchesIntoWaveFile(config, pitches), finished, "");
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == noWaveDriver) {
        fs::remove_all(dir);
        GTEST_SKIP() << "OpenAL Soft's wave writer did not open a device";
    }
    const WaveFile wave = ReadWave(output);
    fs::remove_all(dir);
    unsetenv("TARVIK_OPENAL_PITCH_DIR");
    ASSERT_EQ(wave.bits, 16);
    ASSERT_GT(wave.rate, 0);
    const std::vector<double> heard = StretchFrequencies(wave, 32767 / 16);
    ASSERT_EQ(heard.size(), std::size(cases));
    for (size_t i = 0; i < heard.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_NEAR(heard[i], cases[i].heardHz, cases[i].heardHz * 0.03);
    }
}

[[noreturn]] void OpenWithoutDevice() {
    unsetenv("ALSOFT_CONF");
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    engine::LogCapture capture;
    const bool refused = OpenAlAudioBackend::Open() == nullptr;
    for (const engine::LogLine& line : capture.Lines())
        std::fprintf(stderr, "%s: %s\n", line.level == engine::LogLevel::info ? "info" : "error",
                     line.text.c_str());
    std::_Exit(refused && capture.Lines().size() == 1 ? 0 : 1);
}

TEST(OpenAlDeviceTest, NoDeviceMeansSoundOffWithOneInfoLine) {
    FreshProcess fresh;
    EXPECT_EXIT(OpenWithoutDevice(), testing::ExitedWithCode(0), "info: No audio device; sound is off\n");
}

} // namespace
} // namespace platform
