// Text through SDL2_ttf, for the desktop build; also the desktop's surface upload for images.

#include <algorithm>
#include <cstring>
#include <map>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/render/gl/TextCache.h"
#include "engine/render/gl/TextRasteriser.h"

namespace eng {
namespace {

// Copies a surface into straight-alpha RGBA rows and frees it; false when there is none.
bool TakeSurface(SDL_Surface* surface, RasterImage& out) {
    // Accepting null lets callers pass a render call's result straight in and get false when it
    // failed.
    if (!surface) return false;
    // RGBA32 means the bytes lie in memory as R, G, B, A on any byte order, which is what
    // RasterImage holds. The source is freed before the result is checked, so it goes on both
    // paths.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return false;
    out.Width = rgba->w;
    out.Height = rgba->h;
    out.Rgba.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
    // Copied row by row because a surface's pitch can be larger than width times 4; one big copy
    // would carry the row padding into the picture and skew it.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&out.Rgba[size_t(y) * size_t(rgba->w) * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                    size_t(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return true;
}

// Opens fonts on demand, one per face and size, and owns them until Shutdown. The drawing and
// measuring methods all get their font from Font, and give an empty result when it returns null.
class SdlTextRasteriser : public TextRasteriser {
public:
    ~SdlTextRasteriser() override { Shutdown(); }

    bool Init(const FontFiles& files, std::string& error) override {
        // Starting over closes the old fonts and gives back the earlier TTF_Init before taking a
        // new one, so starts and quits stay paired.
        Shutdown();
        _files = files;
        // TTF_Init counts its callers, so each rasteriser holds its own start.
        if (TTF_Init() != 0) {
            error = std::string("SDL2_ttf could not start: ") + TTF_GetError();
            return false;
        }
        // Must be set before the checks below, since Font returns null while it is false.
        _started = true;
        // Opening at size 16 tests the files, and the opened fonts stay in the map for later use.
        if (!Font(FontFace::Regular, 16) || !Font(FontFace::Bold, 16)) {
            // The message is put together before Shutdown, while TTF_GetError still tells of the
            // failed open.
            error =
                "Text font missing: " + _files.Regular + " / " + _files.Bold + " (" + TTF_GetError() + ")";
            Shutdown();
            return false;
        }
        if (!Font(FontFace::Icons, 16))
            Log::Error("Icon font missing: " + _files.Icons + "; icons are not drawn");
        return true;
    }

    void Shutdown() override {
        // Fonts have to be closed before TTF_Quit. Null entries stand for faces that failed to
        // open.
        for (auto& [key, font] : _fonts)
            if (font) TTF_CloseFont(font);
        _fonts.clear();
        // Only a start that succeeded is given back, so a second Shutdown, or the destructor after
        // one, does nothing.
        if (_started) TTF_Quit();
        _started = false;
    }

    bool Text(FontFace face, int size, const std::string& text, int wrapWidth, int outline,
              RasterImage& out) override {
        TTF_Font* font = Font(face, size);
        if (!font) return false;
        SDL_Color white{255, 255, 255, 255};
        // The outline is a setting of the shared font, not of the call. It is put back to 0 after
        // drawing, or later text and measurements with the same font would come out grown.
        TTF_SetFontOutline(font, std::max(outline, 0));
        // The wrapping renderer also breaks at newlines (a width of 0 breaks at newlines only).
        bool lines = wrapWidth > 0 || text.find('\n') != std::string::npos;
        SDL_Surface* surface =
            lines ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, Uint32(std::max(wrapWidth, 0)))
                  : TTF_RenderUTF8_Blended(font, text.c_str(), white);
        TTF_SetFontOutline(font, 0);
        return TakeSurface(surface, out);
    }

    bool Glyph(uint32_t codepoint, int size, RasterImage& out) override {
        TTF_Font* font = Font(FontFace::Icons, size);
        if (!font) return false;
        return TakeSurface(TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255}), out);
    }

    Vec2 Measure(FontFace face, int size, const std::string& text) override {
        TTF_Font* font = Font(face, size);
        // Empty text still takes up a line's height, for example for an empty input field; a
        // missing face gives zero for both.
        if (!font || text.empty()) return Vec2(0.0f, font ? float(TTF_FontHeight(font)) : 0.0f);
        int w = 0, h = 0;
        TTF_SizeUTF8(font, text.c_str(), &w, &h);
        return Vec2(float(w), float(h));
    }

    int LineHeight(FontFace face, int size) override {
        TTF_Font* font = Font(face, size);
        return font ? TTF_FontHeight(font) : 0;
    }

private:
    TTF_Font* Font(FontFace face, int size) {
        if (!_started) return nullptr;
        // Clamped before the key is made, so sizes below the minimum share one font instead of
        // opening the file again for each.
        size = std::clamp(size, TextCache::MIN_SIZE, TextCache::MAX_SIZE);
        auto key = std::make_pair(static_cast<int>(face), size);
        auto it = _fonts.find(key);
        if (it != _fonts.end()) return it->second;
        const std::string& path = face == FontFace::Regular ? _files.Regular
                                  : face == FontFace::Bold  ? _files.Bold
                                                            : _files.Icons;
        TTF_Font* font = TTF_OpenFont(path.c_str(), size);
        if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        // A face that fails stays remembered as missing, so it is not reopened every frame.
        _fonts.emplace(key, font);
        return font;
    }

    bool _started = false;
    // Kept because Font opens further sizes long after Init, so the files must stay in place while
    // this runs.
    FontFiles _files;
    // Keyed by face number and clamped size; a null font marks an open that failed, until Shutdown
    // clears the map.
    std::map<std::pair<int, int>, TTF_Font*> _fonts;
};

}  // namespace

// The rasteriser comes back unstarted: until Init succeeds it draws nothing and measures zero.
std::unique_ptr<TextRasteriser> MakeTextRasteriser() {
    return std::make_unique<SdlTextRasteriser>();
}

// The surface is used up whatever the outcome. A null surface or a failed conversion gives a
// texture whose GL name is 0.
TextTexture UploadSurface(SDL_Surface* surface) {
    RasterImage image;
    if (!TakeSurface(surface, image)) return {};
    return UploadPixels(image);
}

}  // namespace eng
