#pragma once
// Draws the difficulty curve of a checked level set: optimal moves per level, one line per board.

#include "tools/levels/Checker.h"

#include <string>
#include <vector>

namespace levels {

bool PlotCurve(const std::vector<LevelReport>& levels, const std::string& path, std::string& error);

}  // namespace levels
