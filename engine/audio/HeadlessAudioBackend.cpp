/*
 * Simulates playback by adding time to a list of live voices, without opening any sound file. Play
 * appends to that list and to a separate record of plays. Stopping or finishing removes only the
 * live voice, so the record lasts until it is cleared.
 */
#include "engine/audio/HeadlessAudioBackend.h"

#include <algorithm>

namespace eng {

VoiceId HeadlessAudioBackend::Play(const AudioClip& clip, float volume, bool loop, bool oneShot) {
    VoiceId id = _nextVoice++;
    _voices.push_back({id, clip.Name, clip.Length, volume, loop, 0.0});
    _plays.push_back({clip.Name, volume, loop, oneShot, id});
    return id;
}

void HeadlessAudioBackend::Stop(VoiceId voice) {
    std::erase_if(_voices, [&](const Voice& v) { return v.Id == voice; });
}

void HeadlessAudioBackend::SetVolume(VoiceId voice, float volume) {
    for (Voice& v : _voices)
        if (v.Id == voice) v.Volume = volume;
}

const HeadlessAudioBackend::Voice* HeadlessAudioBackend::Find(VoiceId voice) const {
    auto it = std::find_if(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.Id == voice; });
    return it == _voices.end() ? nullptr : &*it;
}

bool HeadlessAudioBackend::IsPlaying(VoiceId voice) const {
    return voice != 0 && Find(voice) != nullptr;
}

float HeadlessAudioBackend::VolumeOf(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->Volume : -1.0f;
}

double HeadlessAudioBackend::ElapsedOf(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->Elapsed : -1.0;
}

void HeadlessAudioBackend::Update(double seconds) {
    if (_paused) return;
    for (Voice& v : _voices) v.Elapsed += seconds;
    // A clip of 0.5 seconds updated in steps of 0.25 ends at the second update. Looping voices
    // stay until stopped, and their elapsed time keeps growing past the clip's length.
    std::erase_if(_voices, [](const Voice& v) { return !v.Loop && v.Elapsed >= v.Length; });
}

}  // namespace eng
