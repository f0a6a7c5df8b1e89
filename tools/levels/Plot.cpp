#include "tools/levels/Plot.h"

#include "tools/levels/Curve.h"
#include "tools/levels/PngWriter.h"

#include <algorithm>

namespace levels {

namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 600;
constexpr int MARGIN_LEFT = 70;
constexpr int MARGIN_RIGHT = 24;
constexpr int MARGIN_TOP = 56;
constexpr int MARGIN_BOTTOM = 56;

constexpr Rgb BACKGROUND{255, 255, 255};
constexpr Rgb LOOP_BAND{244, 244, 236};
constexpr Rgb GRID{225, 225, 225};
constexpr Rgb AXIS{60, 60, 60};
constexpr Rgb LEFT_COLOUR{40, 110, 220};
constexpr Rgb RIGHT_COLOUR{235, 120, 30};

}  // namespace

bool PlotCurve(const std::vector<LevelReport>& levels, const std::string& path, std::string& error) {
    Image image(WIDTH, HEIGHT, BACKGROUND);
    int maxMoves = 10;
    int lastLevel = 1;
    for (const LevelReport& r : levels) {
        maxMoves = std::max({maxMoves, r.Left.Moves, r.Right.Moves});
        lastLevel = std::max(lastLevel, r.Level);
    }
    const int top = (maxMoves + 9) / 10 * 10;
    const int plotW = WIDTH - MARGIN_LEFT - MARGIN_RIGHT;
    const int plotH = HEIGHT - MARGIN_TOP - MARGIN_BOTTOM;
    auto px = [&](double level) {
        return MARGIN_LEFT + static_cast<int>((level - 1) / std::max(1, lastLevel - 1) * plotW);
    };
    auto py = [&](double moves) { return MARGIN_TOP + plotH - static_cast<int>(moves / top * plotH); };

    if (lastLevel >= LOOP_START_LEVEL) {
        image.FillRect(px(LOOP_START_LEVEL), MARGIN_TOP, px(lastLevel), MARGIN_TOP + plotH, LOOP_BAND);
        image.Text(px(LOOP_START_LEVEL) + 6, MARGIN_TOP + 6, "loop", AXIS, 2);
    }
    for (int m = 0; m <= top; m += 5) {
        image.Line(MARGIN_LEFT, py(m), MARGIN_LEFT + plotW, py(m), GRID);
        if (m % 10 == 0) {
            const std::string label = std::to_string(m);
            image.Text(MARGIN_LEFT - 8 - Image::TextWidth(label, 2), py(m) - 7, label, AXIS, 2);
        }
    }
    for (int level = 20; level <= lastLevel; level += 20) {
        image.Line(px(level), MARGIN_TOP, px(level), MARGIN_TOP + plotH, GRID);
        if (level % 40 == 0) {
            const std::string label = std::to_string(level);
            image.Text(px(level) - Image::TextWidth(label, 2) / 2, MARGIN_TOP + plotH + 8, label, AXIS, 2);
        }
    }
    image.Line(MARGIN_LEFT, MARGIN_TOP, MARGIN_LEFT, MARGIN_TOP + plotH, AXIS, 2);
    image.Line(MARGIN_LEFT, MARGIN_TOP + plotH, MARGIN_LEFT + plotW, MARGIN_TOP + plotH, AXIS, 2);

    auto series = [&](bool right, Rgb colour) {
        int lastX = -1;
        int lastY = -1;
        for (const LevelReport& r : levels) {
            const int moves = right ? r.Right.Moves : r.Left.Moves;
            if (moves < 0) {
                lastX = -1;
                continue;
            }
            const int x = px(r.Level);
            const int y = py(moves);
            if (lastX >= 0) image.Line(lastX, lastY, x, y, colour, 2);
            lastX = x;
            lastY = y;
        }
    };
    series(false, LEFT_COLOUR);
    series(true, RIGHT_COLOUR);

    image.Text(MARGIN_LEFT, 16, "optimal moves per board, by level", AXIS, 3);
    const int legendX = WIDTH - MARGIN_RIGHT - 330;
    image.FillRect(legendX, 22, legendX + 28, 25, LEFT_COLOUR);
    image.Text(legendX + 36, 17, "left board", AXIS, 2);
    image.FillRect(legendX + 170, 22, legendX + 198, 25, RIGHT_COLOUR);
    image.Text(legendX + 206, 17, "right board", AXIS, 2);
    image.Text(MARGIN_LEFT + plotW / 2 - Image::TextWidth("level", 2) / 2, HEIGHT - 24, "level", AXIS, 2);
    image.Text(8, MARGIN_TOP - 22, "moves", AXIS, 2);
    return WritePngFile(path, image, error);
}

}  // namespace levels
