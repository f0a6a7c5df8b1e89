#pragma once
// Where the game scene's controls go at every screen shape: a band of HUD along the top of the safe
// area, a band of buttons along its bottom, and the boards framed in the space between them.

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/ui/UIRoot.h"

namespace game::layout {

// Layout units from the safe area's top: the HUD, and on a tall screen the title's settings row.
inline constexpr float TOP_BAND_TALL = 270.0f;
inline constexpr float TOP_BAND_WIDE = 160.0f;
// From the safe area's top: the HUD's row (home, caption, coins), over which the top strip lies.
inline constexpr float HUD_ROW = 160.0f;
// The title's settings row under it on a tall screen, which the boards take over once play starts.
inline constexpr float SETTINGS_ROW = TOP_BAND_TALL - HUD_ROW;
// From the safe area's bottom: the play buttons with the hint above them, or the title's hint pill.
inline constexpr float BOTTOM_BAND = 340.0f;
// Kept clear around the boards, so a wall never touches a bar or the screen's edge.
inline constexpr float BOARD_MARGIN = 8.0f;

// Layout units from the safe area's bottom to the top of the skin screen's card.
inline constexpr float SKIN_CARD_TOP = 708.0f;
inline constexpr float SKIN_CARD_WIDTH = 720.0f;
inline constexpr float SKIN_CARD_HEIGHT = 700.0f;
// On a wide screen the card and the pets on show stand side by side, above a sheet over the bottom
// band: the card right of the centre, the stage left of it, both centred in the height left.
inline constexpr float SKIN_WIDE_GAP = 40.0f;
inline constexpr float SKIN_WIDE_SHEET_TOP = BOTTOM_BAND + 12.0f;
inline constexpr float SKIN_WIDE_CARD_X = (SKIN_CARD_WIDTH + SKIN_WIDE_GAP) * 0.5f;
// A wide screen's safe area is the design area's height (1334 units) tall.
inline constexpr float SKIN_WIDE_LIFT =
    (SKIN_WIDE_SHEET_TOP + eng::UIRoot::LAYOUT_HEIGHT - TOP_BAND_WIDE) * 0.5f -
    (SKIN_CARD_TOP - SKIN_CARD_HEIGHT * 0.5f);

// The notice banner's band, right under the top band: while a notice shows, the boards keep out of it.
inline constexpr float NOTICE_HEIGHT = 190.0f;
inline constexpr float NOTICE_BAND = NOTICE_HEIGHT + BOARD_MARGIN;

inline float TopBand(const eng::UIRoot& root) {
    return root.IsWide() ? TOP_BAND_WIDE : TOP_BAND_TALL;
}

// The rectangle the boards are framed in, in the root's layout units (y up, centred); `reserveTop`
// layout units under the top band are kept for a notice; `given` layout units of the top band are
// given to the boards (the settings row, in play).
inline eng::Rect BoardArea(const eng::UIRoot& root, float reserveTop = 0.0f, float given = 0.0f) {
    eng::Rect safe = root.SafeRect();
    float top = TopBand(root) - std::max(0.0f, given) + std::max(0.0f, reserveTop);
    float x0 = safe.x + BOARD_MARGIN, x1 = safe.x + safe.width - BOARD_MARGIN;
    float y0 = safe.y + BOTTOM_BAND + BOARD_MARGIN, y1 = safe.y + safe.height - top - BOARD_MARGIN;
    return {x0, y0, std::max(1.0f, x1 - x0), std::max(1.0f, y1 - y0)};
}

// The same rectangle in screen pixels, origin top-left, y down.
inline eng::Rect BoardAreaPixels(const eng::UIRoot& root, float reserveTop = 0.0f, float given = 0.0f) {
    eng::Rect a = BoardArea(root, reserveTop, given);
    eng::Vec2 topLeft = root.LayoutToScreen({a.x, a.y + a.height});
    float scale = root.PixelScale();
    return {topLeft.x, topLeft.y, a.width * scale, a.height * scale};
}

// Where the skin screen's 3D stage shows: above the card, below the HUD; beside the card, on a wide
// screen.
inline eng::Rect StageArea(const eng::UIRoot& root) {
    eng::Rect safe = root.SafeRect();
    if (root.IsWide()) {
        float x1 = safe.x + safe.width * 0.5f - SKIN_WIDE_GAP * 0.5f;
        float y0 = safe.y + SKIN_WIDE_SHEET_TOP, y1 = safe.y + safe.height - TOP_BAND_WIDE;
        return {x1 - SKIN_CARD_WIDTH, y0, SKIN_CARD_WIDTH, std::max(1.0f, y1 - y0)};
    }
    // Under the title's settings row, which stays over the skin screen.
    float top = TOP_BAND_TALL;
    float y0 = safe.y + SKIN_CARD_TOP, y1 = safe.y + safe.height - top;
    return {safe.x, y0, safe.width, std::max(1.0f, y1 - y0)};
}

}  // namespace game::layout
