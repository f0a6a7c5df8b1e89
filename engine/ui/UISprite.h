#pragma once
// A widget that shows one sprite of the atlas, by name, in its rectangle.

#include <string>

#include "engine/ui/Widget.h"

namespace eng {

// Simple stretches the whole sprite; Sliced keeps the atlas borders at their size and stretches the
// middle (nine-slice).
enum class SpriteType { Simple, Sliced };

class UISprite : public Widget {
public:
    std::string SpriteName;
    SpriteType Type = SpriteType::Simple;
};

}  // namespace eng
