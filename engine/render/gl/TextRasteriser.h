#pragma once
// What draws text into pixels for the text cache: SDL2_ttf on the desktop, the browser's own canvas
// in the web build. The cache turns the pictures into textures and keeps them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Math.h"

namespace eng {

enum class FontFace { Regular, Bold, Icons };

// The game's own copies (DejaVu Sans and Font Awesome), shipped in its assets.
struct FontFiles {
    std::string Regular = Assets::FontPath("DejaVuSans.ttf");
    std::string Bold = Assets::FontPath("DejaVuSans-Bold.ttf");
    std::string Icons = Assets::FontPath("fontawesome-webfont.ttf");
};

// Rows of RGBA pixels, top row first, with straight (not premultiplied) alpha.
struct RasterImage {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Rgba;
};

class TextRasteriser {
public:
    virtual ~TextRasteriser() = default;
    // Opens the faces; false with the reason when the text faces fail (a missing icon face only loses
    // the icons, and is logged).
    virtual bool Init(const FontFiles& files, std::string& error) = 0;
    virtual void Shutdown() = 0;
    // White text, one line or wrapped at wrapWidth pixels (> 0), also broken at newlines; outline > 0
    // grows the strokes by that many pixels. False when nothing could be drawn.
    virtual bool Text(FontFace face, int size, const std::string& text, int wrapWidth, int outline,
                      RasterImage& out) = 0;
    // One icon-font glyph, white.
    virtual bool Glyph(uint32_t codepoint, int size, RasterImage& out) = 0;
    // Pixel size of one line of text; with empty text, zero wide and one line high.
    virtual Vec2 Measure(FontFace face, int size, const std::string& text) = 0;
    // Zero when the face is missing.
    virtual int LineHeight(FontFace face, int size) = 0;
};

// The platform's rasteriser (defined by the file the build picks for it).
std::unique_ptr<TextRasteriser> MakeTextRasteriser();

}  // namespace eng
