/*
 * Paints the 2D sprites in code and packs them into one RGBA image, keeping a record of place,
 * border and UVs for each name. Build starts from an empty image, runs a painter function per
 * sprite through Add, which fills rows from left to right, and finally registers aliases that
 * share existing pixels. Lookups by name need Build to have run first. The pixels can be released
 * afterwards while the sprite records stay usable.
 */
#include "engine/render/gl/PaintedAtlas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr int PADDING = 2;  // transparent gap between sprites so filtering never bleeds

using paint::Circle;
using paint::Coverage;
using paint::RoundRect;
using paint::Saturate;
using paint::SmoothStep;

// Heart with its point at the origin and lobes up to y ~ 1.1, in units of its width.
float Heart(float x, float y) {
    // The shape is symmetric, so only the right half is measured. The result is a signed distance,
    // negative inside.
    x = std::abs(x);
    auto dot2 = [](float a, float b) { return a * a + b * b; };
    // Above the line x + y = 1 the outline is a lobe: a circle around (0.25, 0.75) with radius
    // sqrt(2)/4.
    if (y + x > 1.0f) return std::sqrt(dot2(x - 0.25f, y - 0.75f)) - std::sqrt(2.0f) / 4.0f;
    // Below it, the nearest outline point is either the notch at (0, 1) or the foot of a
    // perpendicular on the side y = x. For (0, 0.5), m is 0.25 and the side is nearer, giving
    // -0.354.
    float m = 0.5f * std::max(x + y, 0.0f);
    float d = std::sqrt(std::min(dot2(x, y - 1.0f), dot2(x - m, y - m)));
    return x - y < 0 ? -d : d;
}

// Five-pointed star, point up, outer radius r, inner ratio rf.
float Star5(float x, float y, float r, float rf) {
    const float k1x = 0.809016994f, k1y = -0.587785252f;
    const float k2x = -k1x, k2y = k1y;
    // Mirroring across the star's axes folds all five points onto half of the top one, so a single
    // edge is left to measure.
    x = std::abs(x);
    float d1 = 2 * std::max(k1x * x + k1y * y, 0.0f);
    x -= d1 * k1x;
    y -= d1 * k1y;
    float d2 = 2 * std::max(k2x * x + k2y * y, 0.0f);
    x -= d2 * k2x;
    y -= d2 * k2y;
    x = std::abs(x);
    y -= r;
    // (bax, bay) is the edge from the tip to the inner corner of a star of radius 1, which is why
    // h runs up to r. At the centre, with r = 1 and rf = 0.48, h clamps to 1 and the result is
    // -0.48, the distance to an inner corner.
    float bax = rf * -k1y, bay = rf * k1x - 1.0f;
    float h = std::clamp((x * bax + y * bay) / (bax * bax + bay * bay), 0.0f, r);
    float len = std::hypot(x - bax * h, y - bay * h);
    return (y * bax - x * bay) < 0 ? -len : len;
}

}  // namespace

// Can be called again: the image, the records and the packing cursor are all reset first.
void PaintedAtlas::Build() {
    _pixels.assign(size_t(WIDTH) * HEIGHT * 4, 0);
    _sprites.clear();
    _order.clear();
    _cursorX = _cursorY = _rowHeight = 0;

    using P = Paint;
    // Plain white; its UVs are pulled inwards below so it always samples solid colour.
    Add("White", 8, 8, [](float, float) { return P{1, 1}; });

    // Half sizes of 47 around the centre 48 leave one texel on each side for the soft edge. The
    // border of 44 exceeds the corner radius of 40, so the curves lie wholly within it.
    Add(
        "RoundedRect", 96, 96,
        [](float x, float y) {
            return P{1, Coverage(RoundRect(x, y, 48, 48, 47, 47, 40))};
        },
        Vec4(44));

    // A card: a faint top-to-bottom shade and a darker rim.
    Add(
        "Panel", 128, 128,
        [](float x, float y) {
            float d = RoundRect(x, y, 64, 64, 63, 63, 44);
            float shade = 1.0f - 0.07f * SmoothStep(0, 128, y);
            shade = shade - 0.16f * SmoothStep(-6.5f, -5.0f, d);
            return P{shade, Coverage(d)};
        },
        Vec4(54));

    // A pressable face with a darker lip along the bottom.
    Add(
        "Button", 128, 128,
        [](float x, float y) {
            // The body spans y 1 to 127 and the face 1 to 115, so the lip is the 12 texels left
            // over, at shade 0.72. Blending by the face's coverage keeps the line between them
            // smooth.
            float body = RoundRect(x, y, 64, 64, 63, 63, 40);
            float face = RoundRect(x, y, 64, 58, 63, 57, 40);
            float faceShade = 1.0f - 0.08f * SmoothStep(10, 115, y) + 0.04f * (1 - SmoothStep(0, 24, y));
            float shade = faceShade * Coverage(face) + 0.72f * (1 - Coverage(face));
            return P{std::min(shade, 1.0f), Coverage(body)};
        },
        Vec4(52, 52, 52, 60));

    // A toggle that is off: the same shape sunk in, flatter and dimmer, without the lip.
    Add(
        "ToggleOff", 128, 128,
        [](float x, float y) {
            float d = RoundRect(x, y, 64, 64, 63, 63, 40);
            float shade = 0.6f + 0.06f * SmoothStep(0, 128, y);
            shade += 0.18f * SmoothStep(-7.0f, -5.0f, d);  // a pale rim around the sunken face
            return P{shade, Coverage(d)};
        },
        Vec4(52));

    // The radius equals the half height, so both ends are full semicircles.
    Add(
        "Pill", 128, 64,
        [](float x, float y) {
            return P{1, Coverage(RoundRect(x, y, 64, 32, 63, 31, 31))};
        },
        Vec4(40, 31, 40, 31));

    Add("Circle", 128, 128, [](float x, float y) { return P{1, Coverage(Circle(x, y, 64, 64, 62))}; });
    // Taking the absolute distance to a circle of radius 56 and subtracting 6 leaves a band from
    // radius 50 to 62.
    Add("Ring", 128, 128, [](float x, float y) {
        return P{1, Coverage(std::abs(Circle(x, y, 64, 64, 56)) - 6)};
    });
    Add("SoftCircle", 128, 128, [](float x, float y) {
        // The exponential is still about 0.018 at r = 1, so the smooth step brings it down to zero
        // there and no faint rim shows.
        float r = std::hypot(x - 64, y - 64) / 63.0f;
        return P{1, Saturate(std::exp(-r * r * 4.0f) * (1 - SmoothStep(0.8f, 1.0f, r)))};
    });
    // A blurred card, for drop shadows under panels.
    Add(
        "Shadow", 128, 128,
        [](float x, float y) {
            // The blur reaches 22 texels either side of the card's edge, so it ends 62 from the
            // centre, just inside the sprite.
            float d = RoundRect(x, y, 64, 64, 40, 40, 24);
            return P{0, 1 - SmoothStep(-22, 22, d)};
        },
        Vec4(60));

    Add("Heart", 128, 128, [](float x, float y) {
        // Rows run downwards while Heart has y up, hence 118 - y. Its distance is scaled back to
        // texels before Coverage sees it.
        float scale = 100.0f;
        float d = Heart((x - 64) / scale, (118 - y) / scale) * scale;
        float shade = 1.0f - 0.12f * SmoothStep(20, 118, y);
        return P{shade, Coverage(d)};
    });
    Add("Star", 128, 128, [](float x, float y) {
        // Subtracting 2 grows the outline by two texels, which also rounds the points.
        float d = Star5((x - 64) / 62.0f, (70 - y) / 62.0f, 1.0f, 0.48f) * 62.0f - 2.0f;
        return P{1, Coverage(d)};
    });
    Add("Sparkle", 128, 128, [](float x, float y) {
        float nx = std::abs(x - 64) / 62.0f, ny = std::abs(y - 64) / 62.0f;
        // s = 1 traces a four-pointed star with hollow sides: it reaches nx = 1 along an axis but
        // only nx = ny = 0.25 on the diagonal.
        float s = std::sqrt(nx) + std::sqrt(ny);
        float core = 1 - SmoothStep(0.82f, 1.0f, s);
        float glow = std::exp(-(nx * nx + ny * ny) * 9.0f) * 0.7f * (1 - SmoothStep(0.7f, 1.0f, nx + ny));
        return P{1, Saturate(std::max(core, glow))};
    });
    Add("Confetti", 32, 20, [](float x, float y) {
        return P{1, Coverage(RoundRect(x, y, 16, 10, 15, 9, 4))};
    });

    Add("GradientV", 8, 128, [](float, float y) { return P{1.0f - 0.28f * SmoothStep(0, 128, y), 1}; });
    Add("Fade", 8, 128, [](float, float y) { return P{1, 1.0f - SmoothStep(0, 128, y)}; });

    // The app's own art, after the built-in sprites.
    for (const SpriteArt& art : SpriteArtRegistry::All())
        Add(art.Name, art.Width, art.Height, art.Painter, art.Border);

    Alias("ToggleOn", "Button");
    Alias("Square", "White");
    Alias("Disc", "Circle");
    Alias("Glow", "SoftCircle");
}

// Places a sprite at the cursor, starting a new row below the tallest sprite of the current one
// when the width runs out. A repeated name takes new space and keeps its old position in the name
// order.
void PaintedAtlas::Add(const std::string& name, int w, int h, Painter painter, Vec4 border) {
    if (_cursorX + w + PADDING > WIDTH) {
        _cursorX = 0;
        _cursorY += _rowHeight;
        _rowHeight = 0;
    }
    if (_cursorY + h + PADDING > HEIGHT) {
        Log::Error("Sprite atlas is full; sprite '" + name + "' left out");
        // The sprite gets no record, but a shorter one added later may still fit.
        return;
    }
    int x0 = _cursorX + PADDING, y0 = _cursorY + PADDING;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Painters are sampled at texel centres, so an 8-wide sprite sees x from 0.5 to 7.5.
            Paint paint = painter(float(x) + 0.5f, float(y) + 0.5f);
            float a = Saturate(paint.Alpha);
            // Colour is stored premultiplied by alpha: shade 0.5 at alpha 0.5 becomes 64 with
            // alpha 128.
            uint8_t value = static_cast<uint8_t>(std::lround(Saturate(paint.Shade) * a * 255.0f));
            uint8_t* px = &_pixels[(size_t(y0 + y) * WIDTH + size_t(x0 + x)) * 4];
            px[0] = px[1] = px[2] = value;
            px[3] = static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    }
    PaintedSprite info;
    info.Name = name;
    info.X = x0;
    info.Y = y0;
    info.Width = w;
    info.Height = h;
    info.Border = border;
    // For the 8 x 8 white sprite this leaves the middle 4 x 4 texels.
    float inset = name == "White" ? 2.0f : 0.0f;
    info.Uv = Vec4((float(x0) + inset) / WIDTH, (float(y0) + inset) / HEIGHT, (float(x0 + w) - inset) / WIDTH,
                   (float(y0 + h) - inset) / HEIGHT);
    if (!_sprites.count(name)) _order.push_back(name);
    _sprites[name] = info;
    _cursorX += w + PADDING;
    _rowHeight = std::max(_rowHeight, h + PADDING);
}

// Copies the record as it is now, including the target's own Name, so a later change to the target
// is not followed. An unknown target adds nothing.
void PaintedAtlas::Alias(const std::string& alias, const std::string& name) {
    auto it = _sprites.find(name);
    if (it == _sprites.end()) return;
    if (!_sprites.count(alias)) _order.push_back(alias);
    _sprites[alias] = it->second;
}

// The pointer refers to the stored record, so it must not be kept across another Build.
const PaintedSprite* PaintedAtlas::Find(const std::string& name) const {
    auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : &it->second;
}

const PaintedSprite& PaintedAtlas::Get(const std::string& name) const {
    // Unknown names share the fallback sprite. That one must have been packed, since at() throws
    // when it is missing.
    if (const PaintedSprite* info = Find(name)) return *info;
    return _sprites.at(FALLBACK);
}

std::vector<std::string> PaintedAtlas::Names() const {
    return _order;
}

// Returns the stored premultiplied values, or transparent black outside the image and once the
// pixels are released.
Color PaintedAtlas::PixelAt(int x, int y) const {
    if (_pixels.empty() || x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT) return Color{0.0f, 0.0f, 0.0f, 0.0f};
    const uint8_t* px = &_pixels[(size_t(y) * WIDTH + size_t(x)) * 4];
    return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, px[3] / 255.0f};
}

void PaintedAtlas::ReleasePixels() {
    // Swapping with an empty vector gives the memory back, whereas clear() would keep the
    // capacity.
    std::vector<uint8_t>().swap(_pixels);
}

}  // namespace eng
