#pragma once
// An audio backend without a device: it keeps time for each voice and records every play, so tests
// and the driver can see what sounded, when and how loud.

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

struct AudioPlayRecord {
    std::string Clip;
    float Volume = 0.0f;  // at the moment it started
    bool Loop = false;
    bool OneShot = false;
    VoiceId Voice = 0;
};

class HeadlessAudioBackend : public AudioBackend {
public:
    VoiceId Play(const AudioClip& clip, float volume, bool loop, bool oneShot) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    // A voice that does not loop ends once its clip's length has passed (a clip of no length at the
    // first update).
    void Update(double seconds) override;
    void SetPaused(bool paused) override { _paused = paused; }
    const char* Name() const override { return "headless"; }

    const std::vector<AudioPlayRecord>& Plays() const { return _plays; }
    void ClearPlays() { _plays.clear(); }
    // The voice's current volume; -1 for a voice that is not playing.
    float VolumeOf(VoiceId voice) const;
    // Seconds the voice has played; -1 for a voice that is not playing.
    double ElapsedOf(VoiceId voice) const;
    size_t PlayingCount() const { return _voices.size(); }
    bool Paused() const { return _paused; }

private:
    struct Voice {
        VoiceId Id;
        std::string Clip;
        float Length;
        float Volume;
        bool Loop;
        double Elapsed;
    };
    const Voice* Find(VoiceId voice) const;

    std::vector<Voice> _voices;
    std::vector<AudioPlayRecord> _plays;
    VoiceId _nextVoice = 1;
    bool _paused = false;
};

}  // namespace eng
