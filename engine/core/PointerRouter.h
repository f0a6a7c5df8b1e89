#pragma once
// The one pointer's way into the world: presses, moves and releases queued by the platform, offered to
// the UI first, and what it leaves sent to the board object under the press, which keeps the pointer
// (drags every frame, then the release) until it comes up.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Component;
class Object;
class ObjectTree;

// First say on a press goes to the UI; only what it does not take reaches the board.
class PointerInterceptor {
public:
    virtual ~PointerInterceptor() = default;
    virtual bool PointerDown(Vec2 screen) = 0;
    virtual void PointerMove(Vec2 screen) = 0;
    virtual void PointerUp(Vec2 screen) = 0;
};

class PointerRouter {
public:
    void QueueDown(Vec2 screen) { _events.push_back({Event::Down, screen}); }
    void QueueMove(Vec2 screen) { _events.push_back({Event::Move, screen}); }
    void QueueUp(Vec2 screen) { _events.push_back({Event::Up, screen}); }

    // The frame's presses and releases, in the order they came.
    void DeliverQueued(const ObjectTree& objects);
    // The frame's drag, to the object that took the press while the pointer stays down.
    void DeliverDrag(const ObjectTree& objects);
    // An object is going: it holds the pointer no longer.
    void Forget(uint64_t objectId);

    Vec2 Position() const { return _pointer; }
    bool Held() const { return _held; }
    void SetInterceptor(PointerInterceptor* interceptor) { _interceptor = interceptor; }
    PointerInterceptor* Interceptor() const { return _interceptor; }
    void SetPicker(std::function<Object*(Vec2)> picker) { _picker = std::move(picker); }
    // The object that took the press, while it holds the pointer.
    Object* Target(const ObjectTree& objects) const;

private:
    struct Event {
        enum Kind { Down, Move, Up } Type;
        Vec2 Screen;
    };
    void SendTo(const ObjectTree& objects, uint64_t id, void (*call)(Component&));

    std::vector<Event> _events;
    Vec2 _pointer{0, 0};
    bool _held = false;
    bool _toUi = false;
    uint64_t _target = 0;
    PointerInterceptor* _interceptor = nullptr;
    std::function<Object*(Vec2)> _picker;
};

}  // namespace eng
