/*
 * Keeps one GL texture for each distinct piece of text or icon. A request is turned into a key and
 * looked up; on a miss the rasteriser draws the pixels, UploadPixels makes the texture and Store
 * files it. Each hit or store stamps the entry with the current frame, and EndFrame ages the
 * entries by that stamp, so callers should ask again every frame rather than keep the pointer.
 * Textures are made and deleted here, so the GL context must be current.
 */
#include "engine/render/gl/TextCache.h"

#include <algorithm>
#include <vector>

namespace eng {

TextCache::~TextCache() {
    Shutdown();
}

// A failure leaves the cache not ready, so later requests return null or zero instead of reaching
// for a rasteriser.
bool TextCache::Init(const FontFiles& files, std::string& error) {
    Shutdown();
    _rasteriser = MakeTextRasteriser();
    if (!_rasteriser || !_rasteriser->Init(files, error)) {
        if (error.empty()) error = "no text rasteriser";
        _rasteriser.reset();
        return false;
    }
    _ready = true;
    return true;
}

void TextCache::Shutdown() {
    for (auto& [key, entry] : _entries) glDeleteTextures(1, &entry.Texture.Texture);
    _entries.clear();
    if (_rasteriser) _rasteriser->Shutdown();
    _rasteriser.reset();
    _ready = false;
}

const TextTexture* TextCache::Lookup(const std::string& key) {
    auto it = _entries.find(key);
    if (it == _entries.end()) return nullptr;
    it->second.LastUsed = _frame;
    return &it->second.Texture;
}

namespace {
// Gives 8 for both 5 and 8, and 1 for anything below 2.
int PowerOfTwoAtLeast(int n) {
    int p = 1;
    while (p < n) p *= 2;
    return p;
}
}  // namespace

TextTexture UploadPixels(const RasterImage& image) {
    TextTexture texture;
    // Also turns away a buffer too short for its stated size, which the loop below would read
    // past.
    if (image.Width <= 0 || image.Height <= 0 ||
        image.Rgba.size() < size_t(image.Width) * size_t(image.Height) * 4)
        return texture;
    texture.Width = image.Width;
    texture.Height = image.Height;
    texture.TextureWidth = PowerOfTwoAtLeast(image.Width);
    texture.TextureHeight = PowerOfTwoAtLeast(image.Height);
    // Filled with zeros, so the padding is clear and filtering at the picture's right and bottom
    // edges fades out.
    std::vector<uint8_t> pixels(size_t(texture.TextureWidth) * size_t(texture.TextureHeight) * 4, 0);
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            const uint8_t* src = &image.Rgba[(size_t(y) * size_t(image.Width) + size_t(x)) * 4];
            uint8_t* dst = &pixels[(size_t(y) * size_t(texture.TextureWidth) + size_t(x)) * 4];
            unsigned a = src[3];
            // Rounds down: a channel of 200 at alpha 128 becomes 25600 / 255 = 100.
            for (int c = 0; c < 3; ++c) dst[c] = uint8_t(src[c] * a / 255);
            dst[3] = uint8_t(a);
        }
    }
    glGenTextures(1, &texture.Texture);
    // The new texture stays bound afterwards, so code that remembers its last binding must bind
    // again.
    glBindTexture(GL_TEXTURE_2D, texture.Texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.TextureWidth, texture.TextureHeight, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    // There are no mipmaps, and GL's default minifying filter needs them; without this line the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

const TextTexture* TextCache::Store(const std::string& key, const RasterImage& image) {
    TextTexture texture = UploadPixels(image);
    if (!texture.Texture) return nullptr;
    // Both callers look the key up first, so no live texture is overwritten here. Map entries do
    // not move when others are added, so the returned pointer holds until this entry is erased.
    Entry& entry = _entries[key];
    entry.Texture = texture;
    entry.LastUsed = _frame;
    return &entry.Texture;
}

const TextTexture* TextCache::Text(FontFace face, int size, const std::string& text, int wrapWidth,
                                   int outline) {
    if (text.empty() || !_ready) return nullptr;
    size = std::clamp(size, MIN_SIZE, MAX_SIZE);
    // The text comes last, so colons inside it cannot be taken for separators: bold "Hi" at size
    // 24 with outline 2 is "1:24:0:2:Hi". Icon keys start with a letter and never clash with
    // these.
    std::string key = std::to_string(int(face)) + ':' + std::to_string(size) + ':' +
                      std::to_string(wrapWidth) + ':' + std::to_string(outline) + ':' + text;
    if (const TextTexture* hit = Lookup(key)) return hit;
    RasterImage image;
    if (!_rasteriser->Text(face, size, text, wrapWidth, outline, image)) return nullptr;
    return Store(key, image);
}

const TextTexture* TextCache::Icon(uint32_t codepoint, int size) {
    if (codepoint == 0 || !_ready) return nullptr;
    size = std::clamp(size, MIN_SIZE, MAX_SIZE);
    std::string key = "icon:" + std::to_string(size) + ':' + std::to_string(codepoint);
    if (const TextTexture* hit = Lookup(key)) return hit;
    RasterImage image;
    // A failed glyph is not stored, so it is tried again at the next request.
    if (!_rasteriser->Glyph(codepoint, size, image)) return nullptr;
    return Store(key, image);
}

Vec2 TextCache::Measure(FontFace face, int size, const std::string& text) {
    if (!_ready) return Vec2(0.0f);
    return _rasteriser->Measure(face, std::clamp(size, MIN_SIZE, MAX_SIZE), text);
}

int TextCache::LineHeight(FontFace face, int size) {
    if (!_ready) return 0;
    return _rasteriser->LineHeight(face, std::clamp(size, MIN_SIZE, MAX_SIZE));
}

void TextCache::EndFrame() {
    ++_frame;
    for (auto it = _entries.begin(); it != _entries.end();) {
        // An entry last used in frame 10 survives until the counter reaches 131, where 121 exceeds
        // KEEP_FRAMES.
        if (_frame - it->second.LastUsed > KEEP_FRAMES) {
            glDeleteTextures(1, &it->second.Texture.Texture);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
