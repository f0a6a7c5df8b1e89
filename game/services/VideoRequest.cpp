#include "game/services/VideoRequest.h"

#include <utility>

#include "engine/core/World.h"
#include "engine/ui/UIButton.h"
#include "game/services/NativeController.h"

namespace game {

void VideoRequest::Ask(eng::Component& owner, std::function<void()> reward) {
    End();
    _owner = &owner;
    _ownerObject = owner.GetObject().Id();
    _reward = std::move(reward);
    _subscription = NativeController::OnVideoComplete.Add([] { OnVideoComplete(); });
    // Asked for last: in the editor the video counts as watched before this call returns.
    NativeController::Instance()->ShowVideoAds();
}

void VideoRequest::Drop(const eng::Object& owner) {
    if (IsPendingFor(owner)) End();
}

void VideoRequest::End() {
    if (_subscription) NativeController::OnVideoComplete.Remove(_subscription);
    _subscription = 0;
    _owner = nullptr;
    _ownerObject = 0;
    _reward = nullptr;
}

bool VideoRequest::IsPendingFor(const eng::Object& owner) {
    return _ownerObject != 0 && _ownerObject == owner.Id();
}

bool VideoRequest::OwnerCanBePaid() {
    // Object ids are never reused, so a request from an earlier scene or world matches nothing here.
    eng::World* world = eng::World::Current();
    if (!world || !world->IsAlive(_ownerObject) || !_owner->IsActiveAndEnabled()) return false;
    const eng::UIButton* button = _owner->GetObject().GetComponent<eng::UIButton>();
    return !button || button->IsEnabled();
}

void VideoRequest::OnVideoComplete() {
    bool pay = OwnerCanBePaid();
    std::function<void()> reward = std::move(_reward);
    End();
    if (pay && reward) reward();
}

}  // namespace game
