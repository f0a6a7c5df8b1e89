/*
 * Records a component's own switch first and calls the world only when its object is active;
 * otherwise a later activation reads the flag.
 */
#include "engine/core/Component.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace eng {

World& Component::GetWorld() const {
    return _object->GetWorld();
}

bool Component::IsActiveAndEnabled() const {
    return _running;
}

void Component::SetEnabled(bool enabled) {
    if (enabled == _enabled) return;
    _enabled = enabled;
    if (!_object || !_object->ActiveInHierarchy() || _destroyed) return;
    if (enabled) {
        // Not yet awake when an earlier component's callback enables it during activation.
        if (!_awoken) _object->GetWorld().Awaken(*this);
        _object->GetWorld().Enable(*this);
    } else {
        _object->GetWorld().Disable(*this);
    }
}

}  // namespace eng
