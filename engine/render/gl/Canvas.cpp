/*
 * Collects textured quads in screen pixels and draws them in batches with one shader. Sprites,
 * panels, text, icons and images all end in QuadCorners, which appends four vertices and extends
 * or opens a batch; Flush uploads the vertices and issues one draw per batch. Init must succeed
 * first, then each pass runs from Begin to End. Quads appear in the order of the calls, since
 * there is no depth test, and a change of clip flushes because the clip applies to a whole flush.
 */
#include "engine/render/gl/Canvas.h"

#include <algorithm>
#include <cmath>

#ifndef __EMSCRIPTEN__
#include <SDL.h>
#include <SDL_image.h>
#endif
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/render/gl/Icons.h"
#include "engine/render/gl/ShaderSources.h"

namespace eng {
namespace {

// Clamps before scaling, so a tint above 1 stays at 255 instead of wrapping; 0.5 gives 127.5,
// rounded to 128.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Canvas::~Canvas() {
    Shutdown();
}

void Canvas::Shutdown() {
    for (auto& [path, image] : _images)
        if (image.Texture) glDeleteTextures(1, &image.Texture);
    _images.clear();
    if (_atlasTexture) glDeleteTextures(1, &_atlasTexture);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_ibo) glDeleteBuffers(1, &_ibo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
    // Zeroed names let the destructor run after an explicit Shutdown without deleting anything
    // twice.
    _atlasTexture = _vbo = _ibo = _vao = 0;
    // A new index buffer starts empty, so the next Flush after another Init must fill it again.
    _iboQuads = 0;
    _shader.Release();
}

bool Canvas::Init(const PaintedAtlas& atlas, TextCache& text, std::string& error) {
    // Only the addresses are kept, so the text cache, like the atlas, must outlive its use here.
    _atlas = &atlas;
    _text = &text;
    if (!_shader.Build("sprite", shaders::SPRITE_VERTEX, shaders::SPRITE_FRAGMENT, CurrentDialect())) {
        error = _shader.Error();
        return false;
    }
    glGenTextures(1, &_atlasTexture);
    glBindTexture(GL_TEXTURE_2D, _atlasTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas.Width(), atlas.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 atlas.Pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // The vertex array remembers this index buffer, and the attribute pointers below remember the
    // vertex buffer bound when they are set. Flush therefore binds only the vertex array to draw.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, X)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, U)));
    glEnableVertexAttribArray(2);
    // Normalised: the shader gets the bytes 0 to 255 as 0.0 to 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, R)));
    glBindVertexArray(0);
    return true;
}

void Canvas::Begin(Vec2 screenSize) {
    // At least one pixel each way, as the projection in Flush divides by the size.
    _screen = glm::max(screenSize, Vec2(1.0f));
    _vertices.clear();
    _batches.clear();
    _clip.reset();
    _quads = 0;
    _drawCalls = 0;
}

void Canvas::End() {
    Flush();
    // Flush returns early when nothing is pending, so a scissor left on by an earlier clipped
    // flush is turned off here.
    glDisable(GL_SCISSOR_TEST);
}

void Canvas::SetClip(std::optional<Rect> clip) {
    // Quads already queued belong to the old clip and must be drawn before it changes.
    Flush();
    _clip = clip;
}

// Corners run top-left, top-right, bottom-right, bottom-left before any rotation; the UVs below
// and the index pattern in Flush rely on that order.
void Canvas::QuadCorners(GLuint texture, const Vec2 corners[4], Vec4 uv, Color tint) {
    if (!texture || tint.a <= 0.0f) return;
    // Only neighbours share a batch, which keeps the drawing order: textures A, A, B, A make three
    // batches, not two.
    if (_batches.empty() || _batches.back().first != texture) _batches.emplace_back(texture, 0);
    ++_batches.back().second;
    ++_quads;
    // Premultiplied, to match the textures.
    uint8_t r = Byte(tint.r * tint.a), g = Byte(tint.g * tint.a), b = Byte(tint.b * tint.a), a = Byte(tint.a);
    const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    for (int i = 0; i < 4; ++i)
        _vertices.push_back({corners[i].x, corners[i].y, 0.0f, uvs[i].x, uvs[i].y, r, g, b, a});
}

void Canvas::Quad(GLuint texture, Vec2 p0, Vec2 p1, Vec4 uv, Color tint, float rotationDegrees) {
    Vec2 corners[4] = {{p0.x, p0.y}, {p1.x, p0.y}, {p1.x, p1.y}, {p0.x, p1.y}};
    if (rotationDegrees != 0.0f) {
        Vec2 centre = (p0 + p1) * 0.5f;
        float a = glm::radians(rotationDegrees), c = std::cos(a), s = std::sin(a);
        for (Vec2& p : corners) {
            Vec2 d = p - centre;
            // With y pointing down, this turns clockwise on screen: at 90 degrees the offset (1,
            // 0) becomes (0, 1), from right of the centre to below it.
            p = centre + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
        }
    }
    QuadCorners(texture, corners, uv, tint);
}

void Canvas::FillRect(const Rect& rect, Color color) {
    Sprite("White", rect, color);
}

void Canvas::Sprite(const std::string& name, const Rect& rect, Color tint, float rotationDegrees) {
    const PaintedSprite& info = _atlas->Get(name);
    Quad(_atlasTexture, {rect.x, rect.y}, {rect.x + rect.width, rect.y + rect.height}, info.Uv, tint,
         rotationDegrees);
}

void Canvas::NineSlice(const std::string& name, const Rect& rect, Color tint, float borderScale) {
    const PaintedSprite& info = _atlas->Get(name);
    if (!info.Sliced()) {
        Sprite(name, rect, tint);
        return;
    }
    // The region is given in atlas pixels rather than as UVs, because the borders that cut it are
    // in pixels too.
    NineSliceImage(_atlasTexture, Vec2(float(_atlas->Width()), float(_atlas->Height())),
                   Rect{float(info.X), float(info.Y), float(info.Width), float(info.Height)}, info.Border,
                   rect, tint, borderScale);
}

void Canvas::NineSliceImage(GLuint texture, Vec2 textureSize, const Rect& region, Vec4 border,
                            const Rect& rect, Color tint, float borderScale) {
    // Corners shrink together when the rect is smaller than two of them.
    float left = border.x * borderScale, top = border.y * borderScale;
    float right = border.z * borderScale, bottom = border.w * borderScale;
    // The small floor avoids dividing by zero when a side has no borders.
    float fitX = std::min(1.0f, rect.width / std::max(left + right, 1e-3f));
    float fitY = std::min(1.0f, rect.height / std::max(top + bottom, 1e-3f));
    // One factor for both axes keeps the corners in proportion. With borders of 20 at scale 1 and
    // a rect 30 by 100, fitX is 30 / 40 = 0.75 and fitY is 1, so every corner becomes 15 by 15 and
    // the middle column has no width.
    float fit = std::min(fitX, fitY);
    left *= fit;
    right *= fit;
    top *= fit;
    bottom *= fit;
    float xs[4] = {rect.x, rect.x + left, rect.x + rect.width - right, rect.x + rect.width};
    float ys[4] = {rect.y, rect.y + top, rect.y + rect.height - bottom, rect.y + rect.height};
    // Texture cuts use the unscaled borders: borderScale and the fit change the size on screen,
    // not which texels a corner shows.
    float us[4] = {region.x, region.x + border.x, region.x + region.width - border.z,
                   region.x + region.width};
    float vs[4] = {region.y, region.y + border.y, region.y + region.height - border.w,
                   region.y + region.height};
    for (float& u : us) u /= textureSize.x;
    for (float& v : vs) v /= textureSize.y;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Skips cells without area, such as the middle of a rect that its corners fill, so
            // they do not add to the quad count.
            if (xs[i + 1] - xs[i] <= 0.0f || ys[j + 1] - ys[j] <= 0.0f) continue;
            Quad(texture, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, Vec4(us[i], vs[j], us[i + 1], vs[j + 1]),
                 tint);
        }
    }
}

const Canvas::ImageTexture* Canvas::LoadImage(const std::string& path) {
    auto it = _images.find(path);
    // A known path is answered from the map, failures included, so a bad file is neither read nor
    // logged again. Returned pointers stay valid as other images are added, since unordered_map
    // does not move its elements, but end with Shutdown.
    if (it != _images.end()) return it->second.Texture ? &it->second : nullptr;
#ifdef __EMSCRIPTEN__
    _images[path];
    // The game draws its art itself; the browser build carries no image decoder.
    Log::Error("Image '" + path + "' not loaded: the browser build draws painted art only");
    return nullptr;
#else
    // The entry is made before loading, so each early return below leaves it with a zero texture,
    // the mark of a failure.
    ImageTexture& image = _images[path];
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::Error("Image '" + path + "' could not be loaded: " + IMG_GetError());
        return nullptr;
    }
    TextTexture texture = UploadSurface(loaded);
    if (!texture.Texture) {
        Log::Error("Image '" + path + "' could not be converted: " + SDL_GetError());
        return nullptr;
    }
    image.Texture = texture.Texture;
    image.Width = texture.Width;
    image.Height = texture.Height;
    image.TextureWidth = texture.TextureWidth;
    image.TextureHeight = texture.TextureHeight;
    return &image;
#endif
}

Vec2 Canvas::MeasureText(const std::string& text, const TextStyle& style) {
    return _text->Measure(style.Face, style.Size, text);
}

void Canvas::Text(const std::string& text, const Rect& area, const TextStyle& style) {
    if (text.empty() || style.TextColor.a <= 0.0f) return;
    FontFace face = style.Face;
    // Zero is passed for no wrapping, so an area narrower than one pixel is raised to 1 to keep
    // wrapping on.
    int wrap = style.Wrap ? std::max(1, int(area.width)) : 0;
    const TextTexture* main = _text->Text(face, style.Size, text, wrap);
    if (!main) return;
    float x = area.x, y = area.y;
    float w = float(main->Width), h = float(main->Height);
    // Text larger than the area gets a negative offset and hangs over both sides equally. In an
    // area at x 10, 100 wide, text 41 wide starts at 10 + 29.5, rounded to 40.
    if (style.Horizontal == HAlign::Center) x += (area.width - w) * 0.5f;
    if (style.Horizontal == HAlign::Right) x += area.width - w;
    if (style.Vertical == VAlign::Middle) y += (area.height - h) * 0.5f;
    if (style.Vertical == VAlign::Bottom) y += area.height - h;
    // Whole pixels keep the glyphs crisp.
    x = std::round(x);
    y = std::round(y);
    Vec4 uv = main->Uv();
    // Shadow, outline and glyphs are queued in this order so that each covers the one before.
    if (style.ShadowOffset != Vec2(0.0f)) {
        Vec2 p = Vec2(x, y) + glm::round(style.ShadowOffset);
        Quad(main->Texture, p, p + Vec2(w, h), uv, style.ShadowColor);
    }
    if (style.Outline > 0) {
        if (const TextTexture* outline = _text->Text(face, style.Size, text, wrap, style.Outline)) {
            // Moved up and left by the outline's width, to make room for it on those sides of the
            // glyphs.
            Vec2 p(x - float(style.Outline), y - float(style.Outline));
            Quad(outline->Texture, p, p + Vec2(float(outline->Width), float(outline->Height)), outline->Uv(),
                 style.OutlineColor);
        }
    }
    Quad(main->Texture, {x, y}, {x + w, y + h}, uv, style.TextColor);
}

void Canvas::Icon(const std::string& name, const Rect& rect, Color tint, float rotationDegrees) {
    // Rounded down to whole pixels, so a rect 24.9 by 40 asks for size 24. The glyph is then drawn
    // at its texture's own size, not stretched to the rect.
    int size = std::max(1, int(std::min(rect.width, rect.height)));
    const TextTexture* glyph = _text->Icon(Icons::Codepoint(name), size);
    if (!glyph) return;
    Vec2 centre(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
    Vec2 half(float(glyph->Width) * 0.5f, float(glyph->Height) * 0.5f);
    Vec2 p0 = glm::round(centre - half);
    Quad(glyph->Texture, p0, p0 + half * 2.0f, glyph->Uv(), tint, rotationDegrees);
}

void Canvas::Image(GLuint texture, const Rect& rect, Vec4 uv, Color tint, float rotationDegrees) {
    Quad(texture, {rect.x, rect.y}, {rect.x + rect.width, rect.y + rect.height}, uv, tint, rotationDegrees);
}

void Canvas::Flush() {
    if (_batches.empty()) return;
    size_t quads = _vertices.size() / 4;
    if (quads > _iboQuads) {
        // The index pattern is the same for every flush, so the buffer is rebuilt only when it is
        // too short. At least doubling keeps that rare: from 100 quads, a need of 120 grows it to
        // 200.
        _iboQuads = std::max(quads, _iboQuads * 2);
        std::vector<uint32_t> indices;
        indices.reserve(_iboQuads * 6);
        for (uint32_t q = 0; q < _iboQuads; ++q) {
            uint32_t b = q * 4;
            // Two triangles share the diagonal from the first to the third corner; the second quad
            // gets 4, 5, 6 and 4, 6, 7.
            indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        // The vertex array comes first, because the index buffer binding is stored in whichever
        // one is bound.
        glBindVertexArray(_vao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
    }
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_vertices.size() * sizeof(Vertex)), _vertices.data(),
                 GL_STREAM_DRAW);

    // These states are set at each flush and not put back, so 3D drawing afterwards must enable
    // depth testing and depth writes again. Culling is off because the corners run clockwise on
    // screen, which GL takes for a back face by default.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colours are already multiplied by alpha, so the source is added as it is; GL_SRC_ALPHA here
    // would darken soft edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // On a screen 600 high, a clip at y 50 with height 100 gets the bottom row 600 - 50 - 100 =
    // 450. This holds only if the size given to Begin is that of the framebuffer in pixels.
    if (_clip) {
        glEnable(GL_SCISSOR_TEST);
        // GL counts rows from the bottom.
        glScissor(GLint(_clip->x), GLint(_screen.y - _clip->y - _clip->height),
                  GLsizei(std::max(0.0f, _clip->width)), GLsizei(std::max(0.0f, _clip->height)));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    _shader.Use();
    // Bottom and top are swapped to put the origin at the top left with y growing downwards.
    _shader.Set("uMatrix", glm::ortho(0.0f, _screen.x, _screen.y, 0.0f, -1.0f, 1.0f));
    _shader.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    // Counts the quads already drawn, to find where each batch starts: after batches of 3 and 2
    // quads the next begins 5 * 6 * 4 = 120 bytes into the indices.
    size_t first = 0;
    for (auto& [texture, count] : _batches) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glDrawElements(GL_TRIANGLES, GLsizei(count * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(first * 6 * sizeof(uint32_t)));
        first += count;
        ++_drawCalls;
    }
    glBindVertexArray(0);
    // Emptied so that the next flush does not draw them again; the quad and draw counts go on
    // until Begin.
    _vertices.clear();
    _batches.clear();
}

}  // namespace eng
