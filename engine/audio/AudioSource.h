#pragma once
// A component that plays clips at its own volume: one clip that can loop (music), and any number
// of overlapping one-shot plays (effects).

#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace eng {

class AudioSource : public Component {
public:
    AudioClipRef Clip;
    bool Loop = false;
    // Starts Clip each time the source is switched on.
    bool PlayOnAwake = false;

    float Volume() const { return _volume; }
    // Clamped to [0, 1]; sounds already playing from this source follow at once.
    void SetVolume(float volume);

    // Starts Clip from its beginning; one already playing is restarted.
    void Play();
    // Stops Clip and every one-shot of this source.
    void Stop();
    // Whether Clip is playing (one-shots do not count).
    bool IsPlaying() const;
    // Plays a clip once over whatever already plays, at the source's volume times the scale.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
    size_t OneShotsPlaying() const;
    VoiceId ClipVoice() const { return _voice; }

    void OnEnable() override;
    void OnDisable() override;
    // Sound holds while the application is in the background.
    void OnApplicationPause(bool paused) override;

private:
    struct OneShot {
        VoiceId Voice;
        float Scale;
    };
    AudioBackend& Backend() const;
    void Prune() const;

    float _volume = 1.0f;
    VoiceId _voice = 0;
    mutable std::vector<OneShot> _oneShots;
};

}  // namespace eng
