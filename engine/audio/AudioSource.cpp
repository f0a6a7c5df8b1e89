/*
 * Keeps track of the voices one component has started on the world's backend: a single voice for
 * Clip and a list for one-shots. Voices end on their own inside the backend, so the list is pruned
 * by asking which ones still play before it is counted, extended or given a new volume.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace eng {

AudioBackend& AudioSource::Backend() const {
    return GetWorld().System<AudioSystem>().Backend();
}

void AudioSource::Prune() const {
    AudioBackend& backend = Backend();
    std::erase_if(_oneShots, [&](const OneShot& s) { return !backend.IsPlaying(s.Voice); });
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    AudioBackend& backend = Backend();
    if (_voice) backend.SetVolume(_voice, _volume);
    Prune();
    // The scale is stored with the voice so a new volume keeps the proportion: volume 0.5 and
    // scale 0.5 give 0.25.
    for (const OneShot& s : _oneShots) backend.SetVolume(s.Voice, _volume * s.Scale);
}

void AudioSource::Play() {
    AudioBackend& backend = Backend();
    if (_voice) backend.Stop(_voice);
    // Without a clip the old sound is still stopped, and voice 0 marks that nothing plays.
    _voice = Clip ? backend.Play(*Clip, _volume, Loop, false) : 0;
}

void AudioSource::Stop() {
    if (!_voice && _oneShots.empty()) return;
    AudioBackend& backend = Backend();
    if (_voice) backend.Stop(_voice);
    _voice = 0;
    for (const OneShot& s : _oneShots) backend.Stop(s.Voice);
    _oneShots.clear();
}

bool AudioSource::IsPlaying() const {
    return _voice != 0 && Backend().IsPlaying(_voice);
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    Prune();
    float scale = std::clamp(volumeScale, 0.0f, 1.0f);
    // A play the backend refuses returns 0 and is not recorded.
    if (VoiceId voice = Backend().Play(clip, _volume * scale, false, true))
        _oneShots.push_back({voice, scale});
}

size_t AudioSource::OneShotsPlaying() const {
    Prune();
    return _oneShots.size();
}

void AudioSource::OnEnable() {
    if (PlayOnAwake && Clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnApplicationPause(bool paused) {
    // Every source passes it on; the backend pauses once, so a second call changes nothing.
    Backend().SetPaused(paused);
}

}  // namespace eng
