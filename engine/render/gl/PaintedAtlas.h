#pragma once
// The UI's sprite art, painted in code into one RGBA image at start-up and looked up by name, so
// nothing ships as image files. Sprites are white with soft built-in shading: the tint gives the colour.
// An app adds art of its own through SpriteArtRegistry before the renderer starts.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/SpriteArt.h"

namespace eng {

struct PaintedSprite {
    std::string Name;
    int X = 0, Y = 0, Width = 0, Height = 0;  // in atlas pixels
    Vec4 Uv{0.0f};                            // u0, v0, u1, v1 (v grows downwards)
    // Nine-slice insets in atlas pixels (left, top, right, bottom); all zero for plain sprites.
    Vec4 Border{0.0f};
    bool Sliced() const { return Border.x > 0 || Border.y > 0 || Border.z > 0 || Border.w > 0; }
};

class PaintedAtlas {
public:
    // Wide and half as tall: the sprites fill about 1020 x 390 pixels.
    static constexpr int WIDTH = 1024;
    static constexpr int HEIGHT = 512;
    // The sprite drawn for a name nobody painted.
    static constexpr const char* FALLBACK = "RoundedRect";

    // Paints every built-in sprite, then those of SpriteArtRegistry; safe to call again (starts over).
    void Build();

    const PaintedSprite* Find(const std::string& name) const;
    // Find, else the fallback sprite (never null after Build).
    const PaintedSprite& Get(const std::string& name) const;
    std::vector<std::string> Names() const;

    int Width() const { return WIDTH; }
    int Height() const { return HEIGHT; }
    // Premultiplied RGBA, rows from the top; empty after ReleasePixels.
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    Color PixelAt(int x, int y) const;
    // Frees the image once it lives in a texture; the sprites' places stay known.
    void ReleasePixels();

    using Paint = SpritePaint;
    using Painter = SpritePainter;
    // Paints a sprite of w x h pixels into the next free place; border as in PaintedSprite.
    void Add(const std::string& name, int w, int h, Painter painter, Vec4 border = Vec4(0.0f));
    void Alias(const std::string& alias, const std::string& name);

private:
    std::vector<uint8_t> _pixels;
    std::unordered_map<std::string, PaintedSprite> _sprites;
    std::vector<std::string> _order;
    int _cursorX = 0, _cursorY = 0, _rowHeight = 0;
};

}  // namespace eng
