/*
 * Runs a tween's factor between 0 and 1 and hands the eased value to OnSample. Play sets the
 * direction and enables the tweener, the first Step marks the start and loads the delay, and later
 * steps move the factor according to Style.
 */
#include "engine/ui/UITweener.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace eng {
namespace {
constexpr float EPSILON = 1e-5f;
}  // namespace

void UITweener::Play(bool forward) {
    _direction = forward ? 1.0f : -1.0f;
    // A shorter delay set while waiting takes effect now (a button told to leave at once).
    if (_begun) _delayLeft = std::min(_delayLeft, StartDelay);
    if (!Enabled()) SetEnabled(true);
    if (IsActiveAndEnabled()) Step(0.0f);
}

void UITweener::ResetToBeginning() {
    _begun = false;
    _factor = _direction < 0.0f ? 1.0f : 0.0f;
    Show();
}

void UITweener::Sample(float factor) {
    _factor = std::clamp(factor, 0.0f, 1.0f);
    Show();
}

void UITweener::Show() {
    // Both ends bypass the easing, so the end states are shown exactly.
    OnSample(_factor >= 1.0f ? 1.0f : _factor <= 0.0f ? 0.0f : Evaluate(Method, _factor));
}

void UITweener::Step(float dt) {
    if (!_begun) {
        // The step that starts the tweener only shows where it stands; time counts from the next.
        _begun = true;
        _begunFrame = GetWorld().FrameCount();
        _delayLeft = StartDelay;
        if (_delayLeft <= 0.0f) Show();
        return;
    }
    if (_delayLeft > 0.0f) {
        _delayLeft -= dt;
        if (_delayLeft > EPSILON) return;
        // With 0.05 s of delay left and a dt of 0.08, the tween advances by 0.03.
        dt = std::max(0.0f, -_delayLeft);  // the rest of the frame goes into the tween
        _delayLeft = 0.0f;
    }

    _factor += Duration > 0.0f ? _direction * dt / Duration : _direction;
    switch (Style) {
        case TweenStyle::Once: {
            bool done = _direction > 0.0f ? _factor >= 1.0f - EPSILON : _factor <= EPSILON;
            if (!done) break;
            _factor = _direction > 0.0f ? 1.0f : 0.0f;
            Show();
            // Disabling comes before the event, so a handler that plays the tweener again is not
            // switched off afterwards.
            SetEnabled(false);
            OnFinished.Raise();
            return;
        }
        case TweenStyle::Loop:
            _factor -= std::floor(_factor);
            break;
        case TweenStyle::PingPong:
            if (_factor > 1.0f) {
                // Overshoot is reflected: 1.2 becomes 0.8 and runs back, and below, -0.3 becomes
                // 0.3.
                _factor = 1.0f - (_factor - std::floor(_factor));
                _direction = -_direction;
            } else if (_factor < 0.0f) {
                _factor = -_factor;
                _factor -= std::floor(_factor);
                _direction = -_direction;
            }
            break;
    }
    Show();
}

void UITweener::OnEnable() {
    _begun = false;
}

void UITweener::OnDisable() {
    _begun = false;
}

void UITweener::Update() {
    // When Play has already started it this frame, counting this frame's time too would skip
    // ahead.
    if (_begun && _begunFrame == GetWorld().FrameCount()) return;
    Step(GetWorld().DeltaTime());
}

}  // namespace eng
