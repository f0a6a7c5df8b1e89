/*
 * Handles a press by passing it on to the marker, if one is set.
 */
#include "game/board/HintButton.h"

#include "game/board/HintMarker.h"

namespace game {

void HintButton::OnClickButton() {
    ButtonAssisstant::OnClickButton();
    if (Marker) Marker->Request();
}

}  // namespace game
