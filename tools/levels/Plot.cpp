/*
 * Renders the curve to a PNG without a window. PlotCurve opens the fonts, an off-screen surface
 * and a software renderer on it, hands them to Draw through Canvas, and saves the surface. Draw
 * picks the scales from the reports, then paints from back to front, so a later call covers an
 * earlier one. Canvas only borrows its pointers; PlotCurve owns them and releases them before it
 * shuts the font library down.
 */
#include "tools/levels/Plot.h"

#include "tools/levels/Curve.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <memory>

namespace levels {

namespace {

// The game's own face (the text cache's regular font).
constexpr const char* FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The margins leave a plot area of 1280 - 84 - 28 = 1168 by 640 - 64 - 70 = 506 pixels.
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 640;
constexpr int MARGIN_LEFT = 84;
constexpr int MARGIN_RIGHT = 28;
constexpr int MARGIN_TOP = 64;
constexpr int MARGIN_BOTTOM = 70;

constexpr SDL_Color BACKGROUND{255, 255, 255, 255};
constexpr SDL_Color LOOP_BAND{240, 240, 228, 255};
constexpr SDL_Color GRID{225, 225, 225, 255};
constexpr SDL_Color AXIS{50, 50, 50, 255};
constexpr SDL_Color MUTED{110, 110, 110, 255};
constexpr SDL_Color BOSS{190, 40, 60, 255};
constexpr SDL_Color LEFT_COLOUR{40, 110, 220, 255};
constexpr SDL_Color RIGHT_COLOUR{235, 120, 30, 255};

// One deleter for four handle types, picked by pointer type. unique_ptr does not call it for null,
// so a failed creation needs no special care.
struct Closer {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
template <typename T>
using Owned = std::unique_ptr<T, Closer>;

enum class Align { Left, Centre, Right };

class Canvas {
public:
    Canvas(SDL_Renderer* renderer, TTF_Font* small, TTF_Font* large)
        : _renderer(renderer), _small(small), _large(large) {}

    void Colour(SDL_Color c) { SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a); }
    // Both corners are painted and may come in either order: x from 3 to 5 gives a width of 5 - 3
    // + 1 = 3.
    void Fill(int x0, int y0, int x1, int y1, SDL_Color c) {
        Colour(c);
        const SDL_Rect rect{std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0) + 1, std::abs(y1 - y0) + 1};
        SDL_RenderFillRect(_renderer, &rect);
    }
    // A line `width` pixels thick: copies of it side by side across its main direction.
    void Line(int x0, int y0, int x1, int y1, SDL_Color c, int width = 1) {
        Colour(c);
        const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
        // Width 2 gives k = 0 and 1, width 3 gives -1 to 1. A steep line is widened sideways and a
        // flat one vertically, since copies shifted along the line itself would overlap.
        for (int k = -(width - 1) / 2; k <= width / 2; ++k) {
            if (steep) {
                SDL_RenderDrawLine(_renderer, x0 + k, y0, x1 + k, y1);
            } else {
                SDL_RenderDrawLine(_renderer, x0, y0 + k, x1, y1 + k);
            }
        }
    }
    void Dashed(int x, int y0, int y1, SDL_Color c) {
        // Each dash covers y to y + 5 with both ends painted, so 6 pixels on and 4 off; the last
        // is cut at y1.
        for (int y = y0; y < y1; y += 10) Line(x, y, x, std::min(y + 5, y1), c, 2);
    }
    // Text with its top at y, placed by `align` about x; turned a quarter left when `upright`.
    void Text(int x, int y, const std::string& text, SDL_Color c, bool large = false,
              Align align = Align::Left, bool upright = false) {
        Owned<SDL_Surface> surface(TTF_RenderUTF8_Blended(large ? _large : _small, text.c_str(), c));
        // Text that cannot be rendered, an empty string included, is left out and the rest of the
        // plot goes on.
        if (!surface) return;
        Owned<SDL_Texture> texture(SDL_CreateTextureFromSurface(_renderer, surface.get()));
        if (!texture) return;
        const int w = surface->w;
        const int h = surface->h;
        int left = align == Align::Left ? x : (align == Align::Centre ? x - w / 2 : x - w);
        SDL_Rect rect{left, y, w, h};
        if (!upright) {
            SDL_RenderCopy(_renderer, texture.get(), nullptr, &rect);
            return;
        }
        // Turned about its centre: the centre lands at (x + h / 2, y) and the text reads upwards.
        rect = {x + h / 2 - w / 2, y - h / 2, w, h};
        // With x = 22, y = 317, w = 100 and h = 20 the rectangle is centred at (32, 317) and, once
        // turned, covers x 22 to 42 and y 267 to 367. So x is the left edge, y the middle of the
        // height, and align plays no part.
        SDL_RenderCopyEx(_renderer, texture.get(), nullptr, &rect, -90.0, nullptr, SDL_FLIP_NONE);
    }
    int TextWidth(const std::string& text) {
        int w = 0;
        TTF_SizeUTF8(_small, text.c_str(), &w, nullptr);
        return w;
    }

private:
    SDL_Renderer* _renderer;
    TTF_Font* _small;
    TTF_Font* _large;
};

void Draw(Canvas& canvas, const std::vector<LevelReport>& levels) {
    // Starting at 10 keeps top above zero when the list is empty or no board has a figure, as py
    // divides by it.
    int maxMoves = 10;
    int lastLevel = 1;
    for (const LevelReport& r : levels) {
        maxMoves = std::max({maxMoves, r.Left.Moves, r.Right.Moves});
        lastLevel = std::max(lastLevel, r.Level);
    }
    // Rounds up to a whole ten: 23 becomes 30, and 30 stays 30.
    const int top = (maxMoves + 9) / 10 * 10;
    const int plotW = WIDTH - MARGIN_LEFT - MARGIN_RIGHT;
    const int plotH = HEIGHT - MARGIN_TOP - MARGIN_BOTTOM;
    const int bottom = MARGIN_TOP + plotH;
    // Level 1 falls on the left edge and lastLevel on the right; the max keeps a set with level 1
    // alone from dividing by zero.
    auto px = [&](double level) {
        return MARGIN_LEFT + static_cast<int>((level - 1) / std::max(1, lastLevel - 1) * plotW);
    };
    // Screen y grows downwards, hence the subtraction: 0 moves is at bottom, 570, and top moves at
    // MARGIN_TOP.
    auto py = [&](double moves) { return bottom - static_cast<int>(moves / top * plotH); };

    canvas.Fill(0, 0, WIDTH - 1, HEIGHT - 1, BACKGROUND);
    if (lastLevel >= LOOP_START_LEVEL) {
        canvas.Fill(px(LOOP_START_LEVEL), MARGIN_TOP, px(lastLevel), bottom, LOOP_BAND);
        canvas.Text(px(LOOP_START_LEVEL) + 8, bottom - 26,
                    "loop: after level " + std::to_string(LEVEL_COUNT) + " play returns to " +
                        std::to_string(LOOP_START_LEVEL),
                    MUTED);
    }
    for (int m = 0; m <= top; m += 5) {
        canvas.Line(MARGIN_LEFT, py(m), MARGIN_LEFT + plotW, py(m), GRID);
        if (m % 10 == 0)
            canvas.Text(MARGIN_LEFT - 10, py(m) - 9, std::to_string(m), AXIS, false, Align::Right);
    }
    for (int level = 20; level <= lastLevel; level += 20) {
        canvas.Line(px(level), MARGIN_TOP, px(level), bottom, GRID);
        if (level % 40 == 0)
            canvas.Text(px(level), bottom + 8, std::to_string(level), AXIS, false, Align::Centre);
    }
    canvas.Text(MARGIN_LEFT, bottom + 8, "1", AXIS, false, Align::Centre);
    // Boss levels: a dashed line each, numbered at the top of the plot.
    for (const LevelReport& r : levels) {
        if (!IsBossLevel(r.Level)) continue;
        canvas.Dashed(px(r.Level), MARGIN_TOP + 24, bottom, BOSS);
        const Align align = px(r.Level) + 20 > MARGIN_LEFT + plotW ? Align::Right : Align::Centre;
        canvas.Text(px(r.Level), MARGIN_TOP + 2, "boss " + std::to_string(r.Level), BOSS, false, align);
    }
    canvas.Line(MARGIN_LEFT, MARGIN_TOP, MARGIN_LEFT, bottom, AXIS, 2);
    canvas.Line(MARGIN_LEFT, bottom, MARGIN_LEFT + plotW, bottom, AXIS, 2);

    auto series = [&](bool right, SDL_Color colour) {
        int lastX = -1;
        int lastY = -1;
        for (const LevelReport& r : levels) {
            const int moves = right ? r.Right.Moves : r.Left.Moves;
            // Negative moves mean no figure for this board. The line breaks here rather than
            // joining the levels on either side; -1 can mark the break because px is never
            // negative for levels from 1 up.
            if (moves < 0) {
                lastX = -1;
                continue;
            }
            const int x = px(r.Level);
            const int y = py(moves);
            if (lastX >= 0) canvas.Line(lastX, lastY, x, y, colour, 2);
            lastX = x;
            lastY = y;
        }
    };
    series(false, LEFT_COLOUR);
    // Drawn second, so the right board's colour shows where both have the same figure.
    series(true, RIGHT_COLOUR);

    canvas.Text(MARGIN_LEFT, 16, "Optimal moves per board, by level", AXIS, true);
    const int legendX = WIDTH - MARGIN_RIGHT - 300;
    canvas.Fill(legendX, 28, legendX + 28, 31, LEFT_COLOUR);
    canvas.Text(legendX + 36, 20, "left board", AXIS);
    canvas.Fill(legendX + 150, 28, legendX + 178, 31, RIGHT_COLOUR);
    canvas.Text(legendX + 186, 20, "right board", AXIS);
    canvas.Text(MARGIN_LEFT + plotW / 2, HEIGHT - 30, "level", AXIS, false, Align::Centre);
    canvas.Text(22, MARGIN_TOP + plotH / 2, "optimal moves", AXIS, false, Align::Left, true);
}

}  // namespace

bool PlotCurve(const std::vector<LevelReport>& levels, const std::string& path, std::string& error) {
    if (TTF_Init() != 0) {
        error = std::string("cannot start the font library: ") + TTF_GetError();
        return false;
    }
    bool ok = false;
    {
        // This block ends before TTF_Quit, so that the fonts are closed while the library still
        // runs. Within it the renderer, declared after the surface it draws on, is destroyed
        // first.
        Owned<TTF_Font> small(TTF_OpenFont(FONT_PATH, 15));
        Owned<TTF_Font> large(TTF_OpenFont(FONT_PATH, 22));
        Owned<SDL_Surface> surface(
            SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_RGBA32));
        Owned<SDL_Renderer> renderer(surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr);
        if (!small || !large) {
            error = std::string(FONT_PATH) + ": " + TTF_GetError();
        } else if (!renderer) {
            error = std::string("cannot draw: ") + SDL_GetError();
        } else {
            SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
            Canvas canvas(renderer.get(), small.get(), large.get());
            Draw(canvas, levels);
            // SDL may hold drawing commands back; this carries them out, so that the surface has
            // the whole picture before it is saved.
            SDL_RenderPresent(renderer.get());
            ok = IMG_SavePNG(surface.get(), path.c_str()) == 0;
            if (!ok) error = "cannot write " + path + ": " + IMG_GetError();
        }
    }
    TTF_Quit();
    return ok;
}

}  // namespace levels
