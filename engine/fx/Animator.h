#pragma once
// A small animation controller: named triggers start short clips that scale the object around its
// resting scale. It comes with the "Pressed" clip, the punch a button plays when it is clicked.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

// Keys of a uniform scale factor over time, joined by straight lines.
struct AnimationClip {
    struct Key {
        float Time;
        float Scale;
    };
    std::vector<Key> Keys;

    float Length() const { return Keys.empty() ? 0.0f : Keys.back().Time; }
    float ScaleAt(float time) const;

    // 1 -> 0.9 -> 1 over 0.15 s.
    static AnimationClip PressedPunch();
};

class Animator : public Component {
public:
    static constexpr const char* PRESSED = "Pressed";

    Animator();

    float Speed = 1.0f;

    void SetClip(const std::string& trigger, AnimationClip clip);
    void RemoveClip(const std::string& trigger);
    bool HasClip(const std::string& trigger) const { return _clips.count(trigger) != 0; }

    // The clip of the trigger starts on the next update, from its beginning even when it is playing.
    // A trigger without a clip stays set and does nothing.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;

    bool IsPlaying() const { return !_playing.empty(); }
    // The trigger whose clip is playing; empty when idle.
    const std::string& Playing() const { return _playing; }

    void Update() override;
    void OnDisable() override;

private:
    void Stop();

    std::map<std::string, AnimationClip> _clips;
    std::vector<std::string> _triggers;
    std::string _playing;
    float _elapsed = 0.0f;
    Vec3 _restScale{1.0f};
};

}  // namespace eng
