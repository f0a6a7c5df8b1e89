#pragma once
// Guards a scene-set object pointer: remembers the id of the object it pointed to, so a pointer
// left behind by a destroyed object reads as null instead of being followed.

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace eng {

class LiveTarget {
public:
    Object* Resolve(const World& world, Object* field) const {
        if (!field) return nullptr;
        if (field != _seen) {
            // A new pointer was just assigned by the scene, so it is safe to read its id.
            _seen = field;
            _id = field->Id();
        }
        return world.FindById(_id) == field ? field : nullptr;
    }

private:
    mutable Object* _seen = nullptr;
    mutable uint64_t _id = 0;
};

}  // namespace eng
