#pragma once
// The desktop audio backend on SDL2_mixer. Without a sound device it falls back to SDL's dummy
// driver, so the game runs the same, silently.

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace eng {

class MixerAudioBackend : public AudioBackend {
public:
    struct Options {
        int Frequency = 44100;
        int ChunkSize = 1024;
        int Channels = 16;  // mixing channels to start with; more are added when all are busy
    };

    MixerAudioBackend();
    explicit MixerAudioBackend(const Options& options);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    // Whether a device (real or dummy) is open; when not, every play is silently refused.
    bool IsOpen() const;
    bool UsingDummyDriver() const;
    // The SDL audio driver in use, empty when none is open.
    std::string DriverName() const;

    VoiceId Play(const AudioClip& clip, float volume, bool loop, bool oneShot) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetPaused(bool paused) override;
    const char* Name() const override { return "sdl2_mixer"; }

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace eng
