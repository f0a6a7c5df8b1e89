#pragma once
// Icon names the UI may ask for, mapped to their glyphs in the Font Awesome 4 font.

#include <cstdint>
#include <string>
#include <vector>

namespace eng::Icons {

// The glyph's code point, or 0 for a name that has no icon.
uint32_t Codepoint(const std::string& name);
std::vector<std::string> Names();

}  // namespace eng::Icons
