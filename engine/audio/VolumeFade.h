#pragma once
// Volume fades of an audio source, as tweens bound to the source's object.

#include "engine/tween/Tween.h"

namespace eng {

class AudioSource;

// Fades the source's volume from where it is to `to` over `duration` seconds of game time, evenly.
Tween& FadeVolume(AudioSource& source, float to, float duration);

}  // namespace eng
