#include "game/shell/SoundController.h"

#include <vector>

#include "engine/audio/VolumeFade.h"
#include "game/common/UserData.h"

namespace game {

void SoundController::Awake() {
    _duplicate = KeepFirstPersistent();
}

void SoundController::Start() {
    // A copy that came with a later scene is on its way out and leaves the first one's music alone.
    if (_duplicate) return;
    std::vector<eng::AudioSource*> sources = GetObject().GetComponents<eng::AudioSource>();
    // One made on demand has no sources: it plays nothing rather than failing.
    bgSource = sources.size() > 0 ? sources[0] : nullptr;
    seSource = sources.size() > 1 ? sources[1] : nullptr;
    _isMutedMusic = UserData::GetMusic();
    _isMutedSound = UserData::GetSound();
    UpdateVollume();
}

void SoundController::UpdateVollume() {
    _isMutedMusic = UserData::GetMusic();
    _isMutedSound = UserData::GetSound();
    // Muting only turns the volume down, so the music carries on where it is when switched back on.
    if (bgSource) bgSource->SetVolume(static_cast<float>(_isMutedMusic) * MUSIC_VOLUME);
    if (seSource) seSource->SetVolume(static_cast<float>(_isMutedSound) * EFFECTS_VOLUME);
}

void SoundController::PlayEffect(const eng::AudioClipRef& clip) {
    if (clip && seSource) seSource->PlayOneShot(*clip);
}

void SoundController::MuteBackground() {
    if (bgSource) bgSource->Stop();
}

void SoundController::ResumeBackground() {
    if (bgSource && !bgSource->IsPlaying()) bgSource->Play();
}

void SoundController::FadeInBackground() {
    if (bgSource) eng::FadeVolume(*bgSource, FADE_IN_VOLUME, FADE_SECONDS);
}

void SoundController::FadeOutBackground() {
    if (bgSource) eng::FadeVolume(*bgSource, 0.0f, FADE_SECONDS);
}

}  // namespace game
