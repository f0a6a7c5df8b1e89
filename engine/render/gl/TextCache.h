#pragma once
// Text and icon glyphs drawn by the platform's text rasteriser into GL textures, kept while they are
// being drawn.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/TextRasteriser.h"

struct SDL_Surface;

namespace eng {

// White text with premultiplied alpha; the sprite shader tints it. The picture is Width x Height
// pixels in the top-left corner of a texture padded with clear pixels to powers of two.
struct TextTexture {
    GLuint Texture = 0;
    int Width = 0, Height = 0;
    int TextureWidth = 0, TextureHeight = 0;
    // u0, v0, u1, v1 of the picture.
    Vec4 Uv() const {
        return Vec4(0.0f, 0.0f, TextureWidth ? float(Width) / float(TextureWidth) : 1.0f,
                    TextureHeight ? float(Height) / float(TextureHeight) : 1.0f);
    }
};

// Turns straight-alpha pixels into a premultiplied RGBA texture (so filtering at edges never darkens);
// an empty texture when there are none. Sides are padded to powers of two: a software renderer
// compiles its shaders anew for each mix of power-of-two and other sides, and one such compile costs
// tens of milliseconds.
TextTexture UploadPixels(const RasterImage& image);
// The same for an SDL surface, which it frees (desktop build only).
TextTexture UploadSurface(SDL_Surface* surface);

class TextCache {
public:
    static constexpr int MIN_SIZE = 4;
    static constexpr int MAX_SIZE = 400;
    // Frames an unused text stays before its texture is freed.
    static constexpr uint64_t KEEP_FRAMES = 120;

    TextCache() = default;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Starts the rasteriser and checks that each font opens; false with the reason when the text face
    // fails (a missing icon font only loses the icons).
    bool Init(const FontFiles& files, std::string& error);
    void Shutdown();
    bool Ready() const { return _ready; }

    // One line of text, or lines wrapped at wrapWidth pixels when it is above zero. Outline > 0 gives
    // the text grown by that many pixels (for outlined labels). Null for empty text or a missing face.
    const TextTexture* Text(FontFace face, int size, const std::string& text, int wrapWidth = 0,
                            int outline = 0);
    const TextTexture* Icon(uint32_t codepoint, int size);
    // Pixel size of one line of text without drawing it.
    Vec2 Measure(FontFace face, int size, const std::string& text);
    int LineHeight(FontFace face, int size);

    // Call once a frame: frees what has not been drawn for KEEP_FRAMES frames.
    void EndFrame();
    size_t Count() const { return _entries.size(); }

private:
    struct Entry {
        TextTexture Texture;
        uint64_t LastUsed = 0;
    };
    const TextTexture* Store(const std::string& key, const RasterImage& image);
    const TextTexture* Lookup(const std::string& key);

    bool _ready = false;
    std::unique_ptr<TextRasteriser> _rasteriser;
    std::unordered_map<std::string, Entry> _entries;
    uint64_t _frame = 0;
};

}  // namespace eng
