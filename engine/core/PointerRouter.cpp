/*
 * Replays the queued presses, moves and releases in order and keeps track of who holds the pointer
 * between calls. A press goes either to the interceptor or to the object the picker finds; _toUi
 * and _target record which, and the drags and the release follow that record wherever the pointer
 * has moved. The object is kept by id and looked up for each send, so one that has gone gets
 * nothing.
 */
#include "engine/core/PointerRouter.h"

#include <utility>

#include "engine/core/Component.h"
#include "engine/core/ObjectTree.h"

namespace eng {

void PointerRouter::SendTo(const ObjectTree& objects, uint64_t id, void (*call)(Component&)) {
    Object* target = objects.FindById(id);
    if (!target) return;
    // By index: a callback may add components to its own object.
    for (size_t i = 0; i < target->ComponentCount(); ++i) {
        Component& c = *target->ComponentAt(i);
        if (c._running && c.TakesPointer()) call(c);
    }
}

void PointerRouter::DeliverQueued(const ObjectTree& objects) {
    // The queue is emptied first, so an event queued by a callback waits for the next call and
    // leaves this loop undisturbed.
    for (const Event& e : std::exchange(_events, {})) {
        _pointer = e.Screen;
        switch (e.Type) {
            case Event::Down: {
                _held = true;
                _toUi = _interceptor && _interceptor->PointerDown(e.Screen);
                _target = 0;
                if (!_toUi && _picker) {
                    if (Object* target = _picker(e.Screen)) {
                        _target = target->Id();
                        SendTo(objects, _target, [](Component& c) { c.OnPointerDown(); });
                    }
                }
                break;
            }
            case Event::Move:
                if (_interceptor) _interceptor->PointerMove(e.Screen);
                break;
            case Event::Up:
                _held = false;
                if (_toUi) {
                    if (_interceptor) _interceptor->PointerUp(e.Screen);
                } else if (_target) {
                    SendTo(objects, _target, [](Component& c) { c.OnPointerUp(); });
                }
                _target = 0;
                _toUi = false;
                break;
        }
    }
}

void PointerRouter::DeliverDrag(const ObjectTree& objects) {
    // A press and its release in one batch give no drag.
    if (_held && !_toUi && _target) SendTo(objects, _target, [](Component& c) { c.OnPointerDrag(); });
}

void PointerRouter::Forget(uint64_t objectId) {
    if (_target == objectId) _target = 0;
}

Object* PointerRouter::Target(const ObjectTree& objects) const {
    return _target ? objects.FindById(_target) : nullptr;
}

}  // namespace eng
