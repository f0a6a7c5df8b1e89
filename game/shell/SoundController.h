#pragma once
// The game's music and sound effects on two audio sources of its own object (music first, effects
// second), at the volumes the stored settings ask for; it lives for the whole run.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/common/Singleton.h"

namespace game {

class SoundController : public Singleton<SoundController> {
public:
    static constexpr float MUSIC_VOLUME = 0.25f;
    static constexpr float EFFECTS_VOLUME = 0.15f;
    static constexpr float FADE_IN_VOLUME = 0.125f;
    static constexpr float FADE_SECONDS = 0.25f;

    eng::AudioClipRef SeButton;
    eng::AudioClipRef SeRate;
    eng::AudioClipRef SePickup;
    eng::AudioClipRef SeClear;
    eng::AudioClipRef SePortal;
    eng::AudioClipRef SeHit;
    eng::AudioClipRef SeLose;
    eng::AudioSource* bgSource = nullptr;
    eng::AudioSource* seSource = nullptr;

    void Awake() override;
    void Start() override;

    void UpdateVollume();
    void PlayButton() { PlayEffect(SeButton); }
    void PlayRate() { PlayEffect(SeRate); }
    void PlayClear() { PlayEffect(SeClear); }
    void PlayPickup() { PlayEffect(SePickup); }
    void PlayPortal() { PlayEffect(SePortal); }
    void PlayHit() { PlayEffect(SeHit); }
    void PlayLose() { PlayEffect(SeLose); }
    void MuteBackground();
    void ResumeBackground();
    void FadeInBackground();
    void FadeOutBackground();

    // The stored "MUSIC" and "SOUND" values last read; 1 means audible.
    int IsMutedMusic() const { return _isMutedMusic; }
    int IsMutedSound() const { return _isMutedSound; }

private:
    void PlayEffect(const eng::AudioClipRef& clip);

    int _isMutedMusic = 1;
    int _isMutedSound = 1;
    bool _duplicate = false;
};

}  // namespace game
