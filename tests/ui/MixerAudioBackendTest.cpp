// The SDL2_mixer backend on a machine without a usable sound device: it falls back to the dummy
// driver with one log line and still plays, stops and sets volumes.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/mixer/MixerAudioBackend.h"
#include "engine/core/Log.h"

namespace {

// Points SDL at a driver that does not exist for one test, so opening a device always fails first.
class NoSoundDevice {
public:
    // The old value is copied into a string before setenv, because the pointer from getenv may no
    // longer hold once the environment changes. Tests declare this guard ahead of the backend: the
    // backend then opens under the bad driver name, and locals die in reverse order, so it closes
    // before the variable is restored.
    NoSoundDevice() {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) _old = old;
        ::setenv("SDL_AUDIODRIVER", "no_such_audio_driver", 1);
    }
    ~NoSoundDevice() {
        if (_old)
            ::setenv("SDL_AUDIODRIVER", _old->c_str(), 1);
        else
            ::unsetenv("SDL_AUDIODRIVER");
    }
    // A copy would restore the variable a second time, and the first of the two to die would do so
    // while the other still relied on the bad name.
    NoSoundDevice(const NoSoundDevice&) = delete;
    NoSoundDevice& operator=(const NoSoundDevice&) = delete;

private:
    // Empty means the variable was not set at all, so the destructor removes it instead of leaving
    // an empty value behind.
    std::optional<std::string> _old;
};

// A short mono 16-bit tone as a WAV file in the temp folder.
std::string WriteTone(const std::string& name, float seconds) {
    const uint32_t rate = 22050;
    const uint32_t samples = static_cast<uint32_t>(rate * seconds);
    std::vector<int16_t> data(samples);
    // The sign flips every 25 samples, so one period is 50 samples and the square wave sounds at
    // 22050 / 50 = 441 Hz.
    for (uint32_t i = 0; i < samples; ++i) data[i] = static_cast<int16_t>((i / 25) % 2 ? 3000 : -3000);
    std::string path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream out(path, std::ios::binary);
    // Both helpers write the bytes in host order, so the header relies on a little-endian machine,
    // as RIFF numbers are little-endian.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes: 36 bytes of remaining header plus the samples.
    // Two seconds give 44100 samples, 88200 data bytes and a size of 88236.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(samples * 2));
    return path;
}

TEST(MixerAudioBackend, FallsBackToTheDummyDriverWithOneLogLine) {
    NoSoundDevice noDevice;
    // The capture has to exist before the backend, since the fallback line is logged while the
    // backend is being constructed.
    eng::LogCapture log;
    eng::MixerAudioBackend backend;
    EXPECT_TRUE(backend.IsOpen());
    EXPECT_TRUE(backend.UsingDummyDriver());
    EXPECT_EQ(backend.DriverName(), "dummy");
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("dummy driver"));
}

TEST(MixerAudioBackend, PlaysStopsAndSetsVolumesOnTheDummyDriver) {
    NoSoundDevice noDevice;
    eng::MixerAudioBackend backend;
    ASSERT_TRUE(backend.IsOpen());
    // The tone lasts two seconds so that neither voice can run out by itself before the checks
    // below; a voice that is no longer playing was stopped.
    std::string path = WriteTone("shuntling_ui_test_tone.wav", 2.0f);
    eng::AudioClip clip{"tone", 2.0f, path};

    eng::VoiceId a = backend.Play(clip, 0.5f, false, true);
    eng::VoiceId b = backend.Play(clip, 0.5f, true, false);  // overlapping, on another channel
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(backend.IsPlaying(a));
    EXPECT_TRUE(backend.IsPlaying(b));
    backend.SetVolume(a, 0.0f);
    backend.Stop(a);
    EXPECT_FALSE(backend.IsPlaying(a));
    EXPECT_TRUE(backend.IsPlaying(b));
    backend.Stop(b);
    EXPECT_FALSE(backend.IsPlaying(b));
    std::filesystem::remove(path);
}

TEST(MixerAudioBackend, ManyOverlappingEffectsAllGetAChannel) {
    NoSoundDevice noDevice;
    eng::MixerAudioBackend::Options options;
    // Five two-second voices overlap on a backend set up with two channels, so it passes only if
    // the backend finds room for the extra three without cutting off an earlier one.
    options.Channels = 2;
    eng::MixerAudioBackend backend(options);
    std::string path = WriteTone("shuntling_ui_test_many.wav", 2.0f);
    eng::AudioClip clip{"tone", 2.0f, path};
    std::vector<eng::VoiceId> voices;
    for (int i = 0; i < 5; ++i) voices.push_back(backend.Play(clip, 1.0f, false, true));
    for (eng::VoiceId v : voices) EXPECT_TRUE(backend.IsPlaying(v));
    std::filesystem::remove(path);
}

TEST(MixerAudioBackend, MissingFileIsLoggedOnceAndPlaysNothing) {
    NoSoundDevice noDevice;
    eng::MixerAudioBackend backend;
    eng::LogCapture log;
    eng::AudioClip clip{"ghost", 1.0f, "/nonexistent/ghost.wav"};
    // A failed Play returns voice id 0, which stands for no voice and is never playing. The second
    // attempt fails the same way but must not log the path again.
    EXPECT_EQ(backend.Play(clip, 1.0f, false, true), 0u);
    EXPECT_EQ(backend.Play(clip, 1.0f, false, true), 0u);
    EXPECT_EQ(log.Count("/nonexistent/ghost.wav"), 1u);
    EXPECT_FALSE(backend.IsPlaying(0));
}

}  // namespace
