#pragma once
// Base of the widget tweeners: a factor running between a start (0) and an end (1) state over a
// duration, after a start delay, once, in a loop or back and forth. Enabling it plays it from where
// its factor stands; disabling it stops it there.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/Ease.h"

namespace eng {

enum class TweenStyle { Once, Loop, PingPong };

class UITweener : public Component {
public:
    float Duration = 1.0f;
    // Waited each time the tweener starts: when it is enabled, played after it stopped, or reset.
    float StartDelay = 0.0f;
    TweenStyle Style = TweenStyle::Once;
    Ease Method = Ease::Linear;
    // Raised when a Once tweener reaches its end (or its start, played in reverse).
    Event<> OnFinished;

    // Runs toward the end state (forward) or the start state (reverse) from the current factor.
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    // Back to the state the current direction starts from, shown at once; the start delay counts again.
    void ResetToBeginning();

    // 0 at the start state, 1 at the end state, before easing.
    float Factor() const { return _factor; }
    bool IsForward() const { return _direction > 0.0f; }
    bool IsWaiting() const { return _begun && _delayLeft > 0.0f; }
    // Sets the factor and shows it without playing.
    void Sample(float factor);

    // Advances by dt seconds of game time; Update calls it every frame.
    void Step(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    // Shows the eased progress (0 at the start state, 1 at the end state; may overshoot).
    virtual void OnSample(float eased) = 0;

private:
    void Show();

    float _factor = 0.0f;
    float _direction = 1.0f;
    bool _begun = false;
    float _delayLeft = 0.0f;
    uint64_t _begunFrame = 0;
};

}  // namespace eng
