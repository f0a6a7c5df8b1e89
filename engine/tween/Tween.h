#pragma once
// Move, jump and value tweens and sequences of waits and callbacks, each bound to an owner object
// and killed with it. Time is game time, counted from the frame a tween was made in: it is first
// stepped in the next frame, and its progress is always the time since then, so it never drifts.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"

namespace eng {

class Tween {
public:
    virtual ~Tween() = default;
    Tween& SetDelay(float seconds) {
        _delay = seconds;
        return *this;
    }
    Tween& SetEase(Ease ease) {
        _ease = ease;
        return *this;
    }
    Tween& OnComplete(std::function<void()> fn) {
        _onComplete = std::move(fn);
        return *this;
    }
    void Kill() { _killed = true; }
    bool Active() const { return !_killed && !_done; }
    float Duration() const { return _duration; }
    float Delay() const { return _delay; }

protected:
    friend class TweenSystem;
    // Called once when the delay is over; captures start values.
    virtual void Begin(World& world) = 0;
    // Applies progress p (eased) in [0, 1].
    virtual void Apply(World& world, float eased, float linear) = 0;

    uint64_t _owner = 0;
    float _duration = 0;
    float _delay = 0;
    double _madeAt = 0;       // game time of the frame it was made in
    uint64_t _madeFrame = 0;  // not stepped in this frame
    Ease _ease = Ease::OutQuad;
    bool _begun = false;
    bool _done = false;
    bool _killed = false;
    std::function<void()> _onComplete;
};

// A timeline of intervals and callbacks; leftover time flows into the next step so it never drifts.
class Sequence {
public:
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    void Kill() { _killed = true; }
    bool Active() const { return !_killed && !_done; }

private:
    friend class TweenSystem;
    struct Step {
        double At;
        std::function<void()> Fn;
    };
    uint64_t _owner = 0;
    double _length = 0;
    double _madeAt = 0;
    uint64_t _madeFrame = 0;
    size_t _next = 0;
    std::vector<Step> _steps;
    bool _done = false;
    bool _killed = false;
};

class TweenSystem : public WorldSystem {
public:
    explicit TweenSystem(World& world) : _world(world) {}

    // Moves an object's world position.
    Tween& Move(Object& target, Vec3 worldEnd, float duration);
    // Jumps an object's local position to a local end point in arcs of the given height.
    Tween& Jump(Object& target, Vec3 localEnd, float jumpHeight, int jumps, float duration);
    // Drives any float through a getter and setter (volume fades, colours, scales).
    Tween& Value(Object& owner, std::function<float()> get, std::function<void(float)> set, float end,
                 float duration);
    Sequence& NewSequence(Object& owner);

    // Kills every tween and sequence bound to the object.
    void KillAll(const Object& owner);
    size_t RunningCount() const;

    void OnPhase(FramePhase phase) override;
    void OnObjectDestroyed(Object& object) override;

private:
    void Step();
    Tween& Add(std::unique_ptr<Tween> tween, Object& owner, float duration);

    World& _world;
    std::vector<std::unique_ptr<Tween>> _tweens;
    std::vector<std::unique_ptr<Sequence>> _sequences;
};

// Shorthand for the world's tween system.
inline TweenSystem& Tweens(World& world) {
    return world.System<TweenSystem>();
}
inline TweenSystem& Tweens(Object& object) {
    return object.GetWorld().System<TweenSystem>();
}

}  // namespace eng
