/*
 * Plays one scale clip at a time on the component's object. SetTrigger only queues a name; the
 * next Update takes the queued names that have a clip, starts the last of them, and on later
 * frames multiplies the resting scale by the clip's factor. The resting scale is captured when a
 * clip starts from idle and put back by Stop, which runs when the clip ends, is removed or the
 * component is disabled.
 */
#include "engine/fx/Animator.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace eng {

float AnimationClip::ScaleAt(float time) const {
    if (Keys.empty()) return 1.0f;
    if (time <= Keys.front().Time) return Keys.front().Scale;
    for (size_t i = 1; i < Keys.size(); ++i) {
        const Key& a = Keys[i - 1];
        const Key& b = Keys[i];
        if (time <= b.Time) {
            // Keys must be in rising time order. For the pressed clip at 0.0375 s, t is 0.5 and
            // the scale comes out as 0.95.
            float span = b.Time - a.Time;
            float t = span > 0.0f ? (time - a.Time) / span : 1.0f;
            return a.Scale + (b.Scale - a.Scale) * t;
        }
    }
    return Keys.back().Scale;
}

AnimationClip AnimationClip::PressedPunch() {
    return {{{0.0f, 1.0f}, {0.075f, 0.9f}, {0.15f, 1.0f}}};
}

Animator::Animator() {
    _clips[PRESSED] = AnimationClip::PressedPunch();
}

void Animator::SetClip(const std::string& trigger, AnimationClip clip) {
    _clips[trigger] = std::move(clip);
}

void Animator::RemoveClip(const std::string& trigger) {
    _clips.erase(trigger);
    // Update looks the playing clip up by name and would insert an empty one if its entry were
    // gone, so playback ends here.
    if (_playing == trigger) Stop();
}

void Animator::SetTrigger(const std::string& name) {
    if (!IsTriggerSet(name)) _triggers.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) {
    std::erase(_triggers, name);
}

bool Animator::IsTriggerSet(const std::string& name) const {
    return std::find(_triggers.begin(), _triggers.end(), name) != _triggers.end();
}

void Animator::Stop() {
    if (_playing.empty()) return;
    GetObject().SetLocalScale(_restScale);
    _playing.clear();
}

void Animator::Update() {
    // Triggers with a clip are used up; the last one set wins.
    std::string next;
    std::erase_if(_triggers, [&](const std::string& t) {
        if (!HasClip(t)) return false;
        next = t;
        return true;
    });

    Object& object = GetObject();
    if (!next.empty()) {
        // A clip restarted while playing keeps the resting scale it began from.
        if (_playing.empty()) _restScale = object.LocalScale();
        _playing = next;
        _elapsed = 0.0f;
    } else if (!_playing.empty()) {
        _elapsed += GetWorld().DeltaTime() * Speed;
    }
    if (_playing.empty()) return;

    const AnimationClip& clip = _clips[_playing];
    // A clip of zero length ends in the same update that starts it.
    if (_elapsed >= clip.Length()) {
        Stop();
        return;
    }
    object.SetLocalScale(_restScale * clip.ScaleAt(_elapsed));
}

void Animator::OnDisable() {
    Stop();
}

}  // namespace eng
