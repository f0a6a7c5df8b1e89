#pragma once
// Sound in the browser through Web Audio: each clip decoded once from the bundle's files, each voice
// a buffer source through its own gain. Browsers start sound only after a gesture, so the audio
// context resumes on the first touch, click or key; what was asked for before then starts there.

#include "engine/audio/AudioBackend.h"

namespace eng {

class WebAudioBackend : public AudioBackend {
public:
    WebAudioBackend();
    ~WebAudioBackend() override;
    VoiceId Play(const AudioClip& clip, float volume, bool loop, bool oneShot) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetPaused(bool paused) override;
    const char* Name() const override { return "web audio"; }

    // False when the browser has no Web Audio (the game then plays silently, as it logs once).
    bool Available() const { return _available; }

private:
    VoiceId _next = 1;
    bool _available = false;
};

}  // namespace eng
