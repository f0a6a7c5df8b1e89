/*
 * Runs tweens and callback sequences on game time, once per Timers phase. The factory methods
 * stamp each new item with its owner's id, the time and the frame, then store it; Step later works
 * out its progress from that stamp, calls Begin once and Apply on each step after the delay, and
 * fires callbacks. Killing or finishing only sets a flag, and Step erases flagged items after both
 * loops, so callbacks may add or kill items while it runs.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Slack for comparing game time with float durations: far below a frame, far above rounding.
constexpr double FLOAT_DURATION_SLACK = 1e-5;

// Interpolates from the world position found when the delay ends, so moves made during the delay
// are respected. The owner is looked up by id each time and never held as a pointer.
class MoveTween : public Tween {
public:
    MoveTween(Vec3 end) : _end(end) {}
    void Begin(World& world) override {
        if (Object* o = world.FindById(_owner)) _start = o->Position();
    }
    void Apply(World& world, float eased, float) override {
        if (Object* o = world.FindById(_owner)) o->SetPosition(_start + (_end - _start) * eased);
    }

private:
    Vec3 _start{0.0f}, _end;
};

// Works in local space, unlike MoveTween. The eased value drives travel along the line and the
// linear one drives the arcs, so an ease does not distort the jump timing. At least one jump is
// made.
class JumpTween : public Tween {
public:
    JumpTween(Vec3 end, float height, int jumps) : _end(end), _height(height), _jumps(std::max(1, jumps)) {}
    void Begin(World& world) override {
        if (Object* o = world.FindById(_owner)) _start = o->LocalPosition();
    }
    void Apply(World& world, float eased, float linear) override {
        Object* o = world.FindById(_owner);
        if (!o) return;
        Vec3 p = _start + (_end - _start) * eased;
        // Each jump is a parabola over its share of the time: up, then down onto the line.
        float phase = linear * static_cast<float>(_jumps);
        // With 2 jumps and height 3, linear 0.25 gives within 0.5 and a lift of 3, the peak;
        // linear 0.5 gives within 0, back on the line.
        float within = linear >= 1.0f ? 1.0f : phase - std::floor(phase);
        p.y += _height * 4.0f * within * (1.0f - within);
        o->SetLocalPosition(p);
    }

private:
    Vec3 _start{0.0f}, _end;
    float _height;
    int _jumps;
};

// The owner only bounds the tween's lifetime; the value is reached through the two functions,
// which are called unchecked and so must not be empty.
class ValueTween : public Tween {
public:
    ValueTween(std::function<float()> get, std::function<void(float)> set, float end)
        : _get(std::move(get)), _set(std::move(set)), _end(end) {}
    void Begin(World&) override { _start = _get(); }
    void Apply(World&, float eased, float) override { _set(_start + (_end - _start) * eased); }

private:
    std::function<float()> _get;
    std::function<void(float)> _set;
    float _start = 0, _end;
};

}  // namespace

// Only moves the end of the timeline; a trailing interval keeps the sequence active until it has
// passed.
Sequence& Sequence::AppendInterval(float seconds) {
    _length += seconds;
    return *this;
}

// Stamps the callback with the length so far: interval 1, callback, interval 0.5, callback gives
// times 1 and 1.5.
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    _steps.push_back({_length, std::move(fn)});
    return *this;
}

// The returned reference is good for chaining setters, but dangles once the tween has ended and
// Step has erased it.
Tween& TweenSystem::Add(std::unique_ptr<Tween> tween, Object& owner, float duration) {
    tween->_owner = owner.Id();
    tween->_duration = duration;
    tween->_madeAt = _world.Time();
    tween->_madeFrame = _world.FrameCount();
    _tweens.push_back(std::move(tween));
    return *_tweens.back();
}

Tween& TweenSystem::Move(Object& target, Vec3 worldEnd, float duration) {
    return Add(std::make_unique<MoveTween>(worldEnd), target, duration);
}

Tween& TweenSystem::Jump(Object& target, Vec3 localEnd, float jumpHeight, int jumps, float duration) {
    auto& t = Add(std::make_unique<JumpTween>(localEnd, jumpHeight, jumps), target, duration);
    // Replaces the OutQuad default; a caller may still chain another ease.
    t.SetEase(Ease::Linear);
    return t;
}

Tween& TweenSystem::Value(Object& owner, std::function<float()> get, std::function<void(float)> set,
                          float end, float duration) {
    return Add(std::make_unique<ValueTween>(std::move(get), std::move(set), end), owner, duration);
}

Sequence& TweenSystem::NewSequence(Object& owner) {
    auto sequence = std::make_unique<Sequence>();
    sequence->_owner = owner.Id();
    sequence->_madeAt = _world.Time();
    sequence->_madeFrame = _world.FrameCount();
    _sequences.push_back(std::move(sequence));
    return *_sequences.back();
}

// Flags without erasing, because it can be reached from a callback while Step is walking these
// vectors.
void TweenSystem::KillAll(const Object& owner) {
    for (auto& t : _tweens)
        if (t->_owner == owner.Id()) t->_killed = true;
    for (auto& s : _sequences)
        if (s->_owner == owner.Id()) s->_killed = true;
}

size_t TweenSystem::RunningCount() const {
    size_t n = 0;
    for (auto& t : _tweens) n += t->Active();
    for (auto& s : _sequences) n += s->Active();
    return n;
}

void TweenSystem::OnObjectDestroyed(Object& object) {
    KillAll(object);
}

void TweenSystem::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Timers) Step();
}

void TweenSystem::Step() {
    const double now = _world.Time();
    const uint64_t frame = _world.FrameCount();
    // Index loops: callbacks may start new tweens, which wait for the next frame.
    size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        // Stays valid if a callback grows the vector, since only the owning pointers are moved.
        Tween* t = _tweens[i].get();
        if (!t->Active() || t->_madeFrame == frame) continue;
        if (!_world.IsAlive(t->_owner)) {
            t->_killed = true;
            continue;
        }
        double elapsed = now - t->_madeAt;
        if (elapsed + FLOAT_DURATION_SLACK < t->_delay) continue;
        // Start values are captured on the first step past the delay, just before the first Apply.
        if (!t->_begun) {
            t->_begun = true;
            t->Begin(_world);
        }
        double running = elapsed - t->_delay;
        // A zero duration finishes on its first step, so the division below is never reached with
        // it.
        bool finished = running + FLOAT_DURATION_SLACK >= t->_duration;
        float linear = finished ? 1.0f : static_cast<float>(running / t->_duration);
        // The last step passes exactly 1, which lands the tween on its end value whatever the
        // curve.
        t->Apply(_world, finished ? 1.0f : Evaluate(t->_ease, linear), linear);
        if (finished) {
            t->_done = true;
            if (t->_onComplete) {
                // Moved out and flagged done before the call, so the callback runs once.
                auto fn = std::move(t->_onComplete);
                fn();
            }
        }
    }

    count = _sequences.size();
    for (size_t i = 0; i < count; ++i) {
        Sequence* s = _sequences[i].get();
        if (!s->Active() || s->_madeFrame == frame) continue;
        if (!_world.IsAlive(s->_owner)) {
            s->_killed = true;
            continue;
        }
        double elapsed = now - s->_madeAt;
        // Runs every callback already due, so a long frame can fire several in order; Active is
        // tested again because a callback may kill its own sequence.
        while (s->_next < s->_steps.size() && s->_steps[s->_next].At <= elapsed + FLOAT_DURATION_SLACK &&
               s->Active()) {
            // Copied, with the index advanced first, so a callback that appends steps cannot
            // destroy the function being run.
            auto fn = s->_steps[s->_next++].Fn;
            if (fn) fn();
            // The callback may have destroyed the owner, in which case the remaining steps must
            // not run.
            if (!_world.IsAlive(s->_owner)) s->_killed = true;
        }
        if (s->_next >= s->_steps.size() && elapsed + FLOAT_DURATION_SLACK >= s->_length) s->_done = true;
    }

    std::erase_if(_tweens, [](const std::unique_ptr<Tween>& t) { return !t->Active(); });
    std::erase_if(_sequences, [](const std::unique_ptr<Sequence>& s) { return !s->Active(); });
}

}  // namespace eng
