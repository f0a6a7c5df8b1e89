/*
 * A click asks for a rewarded video only while one is ready, and the coins are added when the
 * request's callback runs; disabling or destroying the button drops its request.
 */
#include "game/services/FreeCoinButton.h"

#include "game/common/UserData.h"
#include "game/services/NativeController.h"
#include "game/services/VideoRequest.h"

namespace game {

void FreeCoinButton::OnClickButton() {
    if (!NativeController::Instance()->CanShowVideo()) return;
    VideoRequest::Ask(*this, [this] { OnVideoComplete(); });
}

void FreeCoinButton::OnVideoComplete() {
    UserData::SetTotalCoin(UserData::AddCoins(UserData::TotalCoin(), FREE_COINS));
}

void FreeCoinButton::OnDisable() {
    VideoRequest::Drop(GetObject());
}

void FreeCoinButton::OnDestroy() {
    VideoRequest::Drop(GetObject());
}

}  // namespace game
