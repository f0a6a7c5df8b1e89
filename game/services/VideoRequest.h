#pragma once
// The one rewarded video asked for at a time, bound to the button that asked for it. A watched video
// pays that request only: a later request replaces it, a video closed early ends it, and it is
// dropped when its button is switched off, disabled or destroyed.

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class VideoRequest {
public:
    // Shows a rewarded video on behalf of `owner`; `reward` runs once when the plug-in reports that
    // video watched to the end, if the owner is still there to be paid.
    static void Ask(eng::Component& owner, std::function<void()> reward);
    // Ends the request of this object's button, if it has one waiting.
    static void Drop(const eng::Object& owner);
    // Ends whatever request is waiting (the video was closed early or failed).
    static void End();

    static bool IsPendingFor(const eng::Object& owner);
    static bool IsPending() { return _ownerObject != 0; }

private:
    static void OnVideoComplete();
    static bool OwnerCanBePaid();

    static inline const eng::Component* _owner = nullptr;
    static inline uint64_t _ownerObject = 0;
    static inline std::function<void()> _reward;
    static inline int _subscription = 0;  // on NativeController::OnVideoComplete while one waits
};

}  // namespace game
