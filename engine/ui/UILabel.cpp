/*
 * Converts a label's font size to screen pixels by its vertical scale.
 */
#include "engine/ui/UILabel.h"

#include <cmath>

namespace eng {

float UILabel::ScreenFontSize() const {
    return static_cast<float>(FontSize) * std::abs(ScreenScale().y);
}

}  // namespace eng
