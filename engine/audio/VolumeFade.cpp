/*
 * The tween reads and writes through the source, held by raw pointer, so one-shots already
 * sounding fade along with the clip.
 */
#include "engine/audio/VolumeFade.h"

#include "engine/audio/AudioSource.h"

namespace eng {

Tween& FadeVolume(AudioSource& source, float to, float duration) {
    AudioSource* s = &source;
    Object& owner = source.GetObject();
    return Tweens(owner)
        .Value(
            owner, [s] { return s->Volume(); }, [s](float v) { s->SetVolume(v); }, to, duration)
        .SetEase(Ease::Linear);
}

}  // namespace eng
