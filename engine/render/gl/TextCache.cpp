#include "engine/render/gl/TextCache.h"

#include <algorithm>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/Log.h"

namespace eng {

TextCache::~TextCache() {
    Shutdown();
}

bool TextCache::Init(const FontFiles& files, std::string& error) {
    Shutdown();
    _files = files;
    // TTF_Init counts its callers, so each cache holds its own start.
    if (TTF_Init() != 0) {
        error = std::string("SDL2_ttf could not start: ") + TTF_GetError();
        return false;
    }
    _startedTtf = true;
    _ready = true;
    if (!Font(FontFace::Regular, 16) || !Font(FontFace::Bold, 16)) {
        error = "Text font missing: " + _files.Regular + " / " + _files.Bold + " (" + TTF_GetError() + ")";
        Shutdown();
        return false;
    }
    if (!Font(FontFace::Icons, 16))
        Log::Error("Icon font missing: " + _files.Icons + "; icons are not drawn");
    return true;
}

void TextCache::Shutdown() {
    for (auto& [key, entry] : _entries) glDeleteTextures(1, &entry.Texture.Texture);
    _entries.clear();
    for (auto& [key, font] : _fonts)
        if (font) TTF_CloseFont(font);
    _fonts.clear();
    if (_startedTtf) TTF_Quit();
    _startedTtf = false;
    _ready = false;
}

TTF_Font* TextCache::Font(FontFace face, int size) {
    if (!_ready) return nullptr;
    size = std::clamp(size, MIN_SIZE, MAX_SIZE);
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

const TextTexture* TextCache::Lookup(const std::string& key) {
    auto it = _entries.find(key);
    if (it == _entries.end()) return nullptr;
    it->second.LastUsed = _frame;
    return &it->second.Texture;
}

namespace {
int PowerOfTwoAtLeast(int n) {
    int p = 1;
    while (p < n) p *= 2;
    return p;
}
}  // namespace

TextTexture UploadSurface(SDL_Surface* surface) {
    TextTexture texture;
    if (!surface) return texture;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return texture;
    texture.Width = rgba->w;
    texture.Height = rgba->h;
    texture.TextureWidth = PowerOfTwoAtLeast(rgba->w);
    texture.TextureHeight = PowerOfTwoAtLeast(rgba->h);
    std::vector<uint8_t> pixels(size_t(texture.TextureWidth) * size_t(texture.TextureHeight) * 4, 0);
    for (int y = 0; y < rgba->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
        for (int x = 0; x < rgba->w; ++x) {
            const uint8_t* src = row + size_t(x) * 4;
            uint8_t* dst = &pixels[(size_t(y) * size_t(texture.TextureWidth) + size_t(x)) * 4];
            unsigned a = src[3];
            for (int c = 0; c < 3; ++c) dst[c] = uint8_t(src[c] * a / 255);
            dst[3] = uint8_t(a);
        }
    }
    SDL_FreeSurface(rgba);
    glGenTextures(1, &texture.Texture);
    glBindTexture(GL_TEXTURE_2D, texture.Texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.TextureWidth, texture.TextureHeight, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

const TextTexture* TextCache::Store(const std::string& key, SDL_Surface* surface) {
    TextTexture texture = UploadSurface(surface);
    if (!texture.Texture) return nullptr;
    Entry& entry = _entries[key];
    entry.Texture = texture;
    entry.LastUsed = _frame;
    return &entry.Texture;
}

const TextTexture* TextCache::Text(FontFace face, int size, const std::string& text, int wrapWidth,
                                   int outline) {
    if (text.empty()) return nullptr;
    size = std::clamp(size, MIN_SIZE, MAX_SIZE);
    std::string key = std::to_string(int(face)) + ':' + std::to_string(size) + ':' +
                      std::to_string(wrapWidth) + ':' + std::to_string(outline) + ':' + text;
    if (const TextTexture* hit = Lookup(key)) return hit;
    TTF_Font* font = Font(face, size);
    if (!font) return nullptr;
    SDL_Color white{255, 255, 255, 255};
    TTF_SetFontOutline(font, std::max(outline, 0));
    // The wrapping renderer also breaks at newlines (a width of 0 breaks at newlines only).
    bool lines = wrapWidth > 0 || text.find('\n') != std::string::npos;
    SDL_Surface* surface =
        lines ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, Uint32(std::max(wrapWidth, 0)))
              : TTF_RenderUTF8_Blended(font, text.c_str(), white);
    TTF_SetFontOutline(font, 0);
    return Store(key, surface);
}

const TextTexture* TextCache::Icon(uint32_t codepoint, int size) {
    if (codepoint == 0) return nullptr;
    size = std::clamp(size, MIN_SIZE, MAX_SIZE);
    std::string key = "icon:" + std::to_string(size) + ':' + std::to_string(codepoint);
    if (const TextTexture* hit = Lookup(key)) return hit;
    TTF_Font* font = Font(FontFace::Icons, size);
    if (!font) return nullptr;
    return Store(key, TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255}));
}

Vec2 TextCache::Measure(FontFace face, int size, const std::string& text) {
    TTF_Font* font = Font(face, size);
    if (!font || text.empty()) return Vec2(0.0f, font ? float(TTF_FontHeight(font)) : 0.0f);
    int w = 0, h = 0;
    TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return Vec2(float(w), float(h));
}

int TextCache::LineHeight(FontFace face, int size) {
    TTF_Font* font = Font(face, size);
    return font ? TTF_FontHeight(font) : 0;
}

void TextCache::EndFrame() {
    ++_frame;
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (_frame - it->second.LastUsed > KEEP_FRAMES) {
            glDeleteTextures(1, &it->second.Texture.Texture);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
