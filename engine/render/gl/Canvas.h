#pragma once
// Immediate 2D drawing in screen pixels (origin top-left): sprites and nine-slice panels from the
// atlas, text and icons, batched into as few draws as the textures allow.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/GlApi.h"

#include "engine/core/Math.h"
#include "engine/render/gl/PaintedAtlas.h"
#include "engine/render/gl/Shader.h"
#include "engine/render/gl/TextCache.h"

namespace eng {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    int Size = 24;  // pixels
    Color TextColor = Color::White();
    HAlign Horizontal = HAlign::Left;
    VAlign Vertical = VAlign::Top;
    FontFace Face = FontFace::Regular;
    bool Wrap = false;  // break lines at the area's width
    int Outline = 0;    // pixels of outline around the glyphs, 0 for none
    Color OutlineColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vec2 ShadowOffset{0.0f};  // a drop shadow when not zero
    Color ShadowColor{0.0f, 0.0f, 0.0f, 0.3f};
};

class Canvas {
public:
    Canvas() = default;
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Needs a current GL context; the atlas must be built and outlive the canvas.
    bool Init(const PaintedAtlas& atlas, TextCache& text, std::string& error);
    bool Ready() const { return _shader.Valid(); }
    // Frees the GL objects; call while the context is still current (the destructor does it too).
    void Shutdown();

    // Starts a pass over a screen of this many pixels; End draws what is left.
    void Begin(Vec2 screenSize);
    void End();
    Vec2 ScreenSize() const { return _screen; }
    bool HasSprite(const std::string& name) const { return _atlas && _atlas->Find(name); }

    void FillRect(const Rect& rect, Color color);
    // The sprite stretched over the rect, turned by degrees (clockwise) about its centre.
    void Sprite(const std::string& name, const Rect& rect, Color tint, float rotationDegrees = 0.0f);
    // The sprite's corners kept at borderScale times their atlas size, edges and middle stretched.
    // A sprite without borders is simply stretched.
    void NineSlice(const std::string& name, const Rect& rect, Color tint, float borderScale = 1.0f);
    void Text(const std::string& text, const Rect& area, const TextStyle& style);
    Vec2 MeasureText(const std::string& text, const TextStyle& style);
    // An icon glyph as large as fits the rect's smaller side, centred.
    void Icon(const std::string& name, const Rect& rect, Color tint, float rotationDegrees = 0.0f);
    // Any texture (premultiplied alpha) with the given UVs (u0, v0, u1, v1).
    void Image(GLuint texture, const Rect& rect, Vec4 uv, Color tint, float rotationDegrees = 0.0f);
    // Nine-slice of a region of any texture; borders (left, top, right, bottom) in texture pixels.
    void NineSliceImage(GLuint texture, Vec2 textureSize, const Rect& region, Vec4 border, const Rect& rect,
                        Color tint, float borderScale = 1.0f);

    // An image file as a texture (premultiplied), loaded once; null, logged once, when it cannot load.
    struct ImageTexture {
        GLuint Texture = 0;
        int Width = 0, Height = 0;                // the picture
        int TextureWidth = 0, TextureHeight = 0;  // its texture, padded (see UploadSurface)
    };
    const ImageTexture* LoadImage(const std::string& path);

    // Only draws inside the rect until cleared (flushes what is pending).
    void SetClip(std::optional<Rect> clip);

    // Draws so far in this pass (for statistics and tests).
    int QuadCount() const { return _quads; }
    int DrawCalls() const { return _drawCalls; }

private:
    struct Vertex {
        float X, Y, Z, U, V;
        uint8_t R, G, B, A;
    };
    void Quad(GLuint texture, Vec2 p0, Vec2 p1, Vec4 uv, Color tint, float rotationDegrees = 0.0f);
    void QuadCorners(GLuint texture, const Vec2 corners[4], Vec4 uv, Color tint);
    void Flush();

    const PaintedAtlas* _atlas = nullptr;
    TextCache* _text = nullptr;
    Shader _shader;
    GLuint _atlasTexture = 0;
    GLuint _vao = 0, _vbo = 0, _ibo = 0;
    size_t _iboQuads = 0;
    std::vector<Vertex> _vertices;
    std::vector<std::pair<GLuint, size_t>> _batches;  // texture, quads
    Vec2 _screen{1.0f};
    std::optional<Rect> _clip;
    std::unordered_map<std::string, ImageTexture> _images;  // a zero texture marks a file that failed
    int _quads = 0, _drawCalls = 0;
};

}  // namespace eng
