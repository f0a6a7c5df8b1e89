#pragma once
// The immediate-mode GUI pass: components add labels each frame; the renderer draws them on top.

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class TextAnchor { UpperLeft, UpperCenter, MiddleCenter };

struct GuiStyle {
    TextAnchor Alignment = TextAnchor::UpperLeft;
    int FontSize = 12;
    Color TextColor = Color::White();
};

struct GuiLabel {
    Rect Area;
    std::string Text;
    GuiStyle Style;
};

class Gui {
public:
    void Label(const Rect& area, const std::string& text, const GuiStyle& style) {
        _labels.push_back({area, text, style});
    }
    const std::vector<GuiLabel>& Labels() const { return _labels; }
    void Clear() { _labels.clear(); }

private:
    std::vector<GuiLabel> _labels;
};

}  // namespace eng
