#pragma once
// What the audio sources play through: a sound device (SDL2_mixer) or a recorder for headless runs.

#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace eng {

// One playing sound; 0 is none.
using VoiceId = uint64_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts the clip at a volume in [0, 1]; returns 0 when it cannot be played.
    virtual VoiceId Play(const AudioClip& clip, float volume, bool loop, bool oneShot) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Every frame, with the real seconds that passed.
    virtual void Update(double /*seconds*/) {}
    // The application went to the background (true) or came back (false).
    virtual void SetPaused(bool /*paused*/) {}
    virtual const char* Name() const = 0;
};

}  // namespace eng
