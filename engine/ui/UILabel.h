#pragma once
// A widget that shows a line of text in its rectangle.

#include <string>

#include "engine/ui/Widget.h"

namespace eng {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

class UILabel : public Widget {
public:
    static constexpr const char* DEFAULT_FONT = "DejaVuSans";
    static constexpr const char* ICON_FONT = "FontAwesome";

    std::string Text;
    // In the object's own units (layout units when nothing above it is scaled).
    int FontSize = 32;
    std::string Font = DEFAULT_FONT;
    TextAlign Alignment = TextAlign::Center;
    TextVerticalAlign VerticalAlignment = TextVerticalAlign::Middle;

    // The font size in screen pixels, after the root's fit and every scale above the label.
    float ScreenFontSize() const;
};

}  // namespace eng
