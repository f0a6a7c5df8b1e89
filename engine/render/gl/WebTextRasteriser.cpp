// Text drawn by the browser: a 2D canvas with the bundle's DejaVu Sans and Font Awesome faces (the
// page loads them as "ShuntlingRegular", "ShuntlingBold" and "ShuntlingIcons" before the game
// starts), read back as pixels for the text cache.

#include <cstdlib>
#include <cstring>

#include <emscripten.h>

#include "engine/core/Log.h"
#include "engine/render/gl/TextRasteriser.h"

// Lays out and draws text into a canvas; returns malloc'd straight-alpha RGBA (width, height written
// through the pointers), or 0 when nothing was drawn. mode 0: text, 1: one glyph, 2: measure only.
// clang-format off
EM_JS(int, shuntling_draw_text, (int face, int size, const char* text, int wrap, int outline, int mode,
                                 int* width, int* height), {
    var families = ["ShuntlingRegular", "ShuntlingBold", "ShuntlingIcons"];
    var canvas = Module.shuntlingTextCanvas;
    if (!canvas) {
        canvas = Module.shuntlingTextCanvas = (typeof OffscreenCanvas !== "undefined")
            ? new OffscreenCanvas(64, 64) : document.createElement("canvas");
    }
    var ctx = canvas.getContext("2d", {willReadFrequently : true});
    var font = size + "px " + families[face];
    ctx.font = font;
    var metrics = ctx.measureText("Hg");
    var ascent = Math.ceil(metrics.fontBoundingBoxAscent || size * 0.93);
    var descent = Math.ceil(metrics.fontBoundingBoxDescent || size * 0.24);
    var lineHeight = ascent + descent;
    var str = mode == 1 ? String.fromCodePoint(face) : UTF8ToString(text);
    // A test page keeps what is drawn, face by face, to hold it against the fonts' glyphs.
    if (window.shuntlingDrawnText && mode != 2) window.shuntlingDrawnText.push([mode == 1 ? 2 : face, str]);
    if (mode == 1) {
        font = size + "px " + families[2];
        ctx.font = font;
    }
    var lines = [];
    var paragraphs = str.split("\n");
    for (var p = 0; p < paragraphs.length; ++p) {
        if (wrap <= 0) { lines.push(paragraphs[p]); continue; }
        var words = paragraphs[p].split(" ");
        var line = "";
        for (var w = 0; w < words.length; ++w) {
            var tryLine = line.length ? line + " " + words[w] : words[w];
            if (line.length && ctx.measureText(tryLine).width > wrap) {
                lines.push(line);
                line = words[w];
            } else {
                line = tryLine;
            }
        }
        lines.push(line);
    }
    var widest = 0;
    for (var i = 0; i < lines.length; ++i) widest = Math.max(widest, ctx.measureText(lines[i]).width);
    var pad = Math.max(outline, 0);
    var w2 = Math.max(1, Math.ceil(widest) + 2 * pad);
    var h2 = lineHeight * lines.length + 2 * pad;
    if (wrap > 0 && mode == 0) w2 = Math.min(w2, wrap + 2 * pad);
    HEAP32[width >> 2] = w2;
    HEAP32[height >> 2] = h2;
    if (mode == 2) return 0;
    if (canvas.width < w2 || canvas.height < h2) {
        canvas.width = Math.max(canvas.width, w2);
        canvas.height = Math.max(canvas.height, h2);
    }
    ctx.font = font;
    ctx.clearRect(0, 0, w2, h2);
    ctx.textBaseline = "alphabetic";
    ctx.fillStyle = "#ffffff";
    ctx.strokeStyle = "#ffffff";
    ctx.lineJoin = "round";
    for (var j = 0; j < lines.length; ++j) {
        var y = pad + ascent + j * lineHeight;
        if (pad > 0) {
            ctx.lineWidth = 2 * pad;
            ctx.strokeText(lines[j], pad, y);
        }
        ctx.fillText(lines[j], pad, y);
    }
    var pixels = ctx.getImageData(0, 0, w2, h2).data;
    var out = _malloc(pixels.length);
    HEAPU8.set(pixels, out);
    return out;
});
// clang-format on

namespace eng {
namespace {

class WebTextRasteriser : public TextRasteriser {
public:
    // Probes with a throwaway 1x1 canvas, apart from the shared one. The font files go unused, and
    // error is written only on failure.
    bool Init(const FontFiles&, std::string& error) override {
        // The page loads the faces before the game starts; without a 2D canvas nothing can be drawn.
        // clang-format off
        int ok = EM_ASM_INT({
            try {
                var c = (typeof OffscreenCanvas != "undefined") ? new OffscreenCanvas(1, 1)
                                                                : document.createElement("canvas");
                return c.getContext("2d") ? 1 : 0;
            } catch (e) {
                // A throw while making the canvas counts as having none, so Init returns false
                // with a message.
                return 0;
            }
        });
        // clang-format on
        if (!ok) error = "the browser offers no 2D canvas to draw text with";
        return ok != 0;
    }
    void Shutdown() override {}

    bool Text(FontFace face, int size, const std::string& text, int wrapWidth, int outline,
              RasterImage& out) override {
        return Draw(int(face), size, text.c_str(), wrapWidth, outline, 0, out);
    }

    // The codepoint travels in the face parameter: in mode 1 the script builds its string from it
    // and switches to the icon face, so the text argument goes unread.
    bool Glyph(uint32_t codepoint, int size, RasterImage& out) override {
        return Draw(int(codepoint), size, "", 0, 0, 1, out);
    }

    // Wrap and outline are left out of the result, but line breaks count. The script reports a
    // width of at least 1, so empty text is set to 0 here, while its height stays one line.
    Vec2 Measure(FontFace face, int size, const std::string& text) override {
        int w = 0, h = 0;
        shuntling_draw_text(int(face), size, text.c_str(), 0, 0, 2, &w, &h);
        return Vec2(text.empty() ? 0.0f : float(w), float(h));
    }

    // An empty string still splits into one line, so without an outline the height is exactly
    // ascent plus descent.
    int LineHeight(FontFace face, int size) override {
        int w = 0, h = 0;
        shuntling_draw_text(int(face), size, "", 0, 0, 2, &w, &h);
        return h;
    }

private:
    // Leaves out untouched when the script returns 0.
    static bool Draw(int face, int size, const char* text, int wrap, int outline, int mode,
                     RasterImage& out) {
        int w = 0, h = 0;
        auto* pixels = reinterpret_cast<uint8_t*>(
            static_cast<intptr_t>(shuntling_draw_text(face, size, text, wrap, outline, mode, &w, &h)));
        if (!pixels) return false;
        out.Width = w;
        out.Height = h;
        // Four bytes per pixel in packed rows: 10 by 5 pixels make 200 bytes. This call owns the
        // malloc'd buffer and can free it once copied.
        out.Rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
        std::free(pixels);
        return true;
    }
};

}  // namespace

std::unique_ptr<TextRasteriser> MakeTextRasteriser() {
    return std::make_unique<WebTextRasteriser>();
}

}  // namespace eng
