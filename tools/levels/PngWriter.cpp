/*
 * Draws into a plain array of RGB pixels and turns it into PNG bytes. Lines, rectangles and text
 * all end in Set, whose bounds check clips them at the edges. EncodePng packs the rows with zlib
 * and frames them as PNG chunks through PutChunk and PutU32; WritePngFile puts the result on disk.
 */
#include "tools/levels/PngWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace levels {

namespace {

// Each glyph is 7 rows of 5 bits, the high bit on the left.
struct Glyph {
    char Code;
    std::uint8_t Rows[7];
};

constexpr Glyph FONT[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'a', {0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F}}, {'b', {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x1E}},
    {'c', {0x00, 0x00, 0x0E, 0x10, 0x10, 0x11, 0x0E}}, {'d', {0x01, 0x01, 0x0D, 0x13, 0x11, 0x11, 0x0F}},
    {'e', {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E}}, {'f', {0x06, 0x09, 0x08, 0x1C, 0x08, 0x08, 0x08}},
    {'g', {0x00, 0x0F, 0x11, 0x11, 0x0F, 0x01, 0x0E}}, {'h', {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x11}},
    {'i', {0x04, 0x00, 0x0C, 0x04, 0x04, 0x04, 0x0E}}, {'j', {0x02, 0x00, 0x06, 0x02, 0x02, 0x12, 0x0C}},
    {'k', {0x10, 0x10, 0x12, 0x14, 0x18, 0x14, 0x12}}, {'l', {0x0C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'m', {0x00, 0x00, 0x1A, 0x15, 0x15, 0x11, 0x11}}, {'n', {0x00, 0x00, 0x16, 0x19, 0x11, 0x11, 0x11}},
    {'o', {0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E}}, {'p', {0x00, 0x00, 0x1E, 0x11, 0x1E, 0x10, 0x10}},
    {'q', {0x00, 0x00, 0x0D, 0x13, 0x0F, 0x01, 0x01}}, {'r', {0x00, 0x00, 0x16, 0x19, 0x10, 0x10, 0x10}},
    {'s', {0x00, 0x00, 0x0E, 0x10, 0x0E, 0x01, 0x1E}}, {'t', {0x08, 0x08, 0x1C, 0x08, 0x08, 0x09, 0x06}},
    {'u', {0x00, 0x00, 0x11, 0x11, 0x11, 0x13, 0x0D}}, {'v', {0x00, 0x00, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'w', {0x00, 0x00, 0x11, 0x11, 0x15, 0x15, 0x0A}}, {'x', {0x00, 0x00, 0x11, 0x0A, 0x04, 0x0A, 0x11}},
    {'y', {0x00, 0x00, 0x11, 0x11, 0x0F, 0x01, 0x0E}}, {'z', {0x00, 0x00, 0x1F, 0x02, 0x04, 0x08, 0x1F}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}, {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}}, {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}}, {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
    {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}}, {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},
};

// Upper-case letters are looked up as lower-case ones, the table having no capitals. A character
// that is not in the table, a space among them, gives null.
const Glyph* FindGlyph(char c) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const Glyph& g : FONT) {
        if (g.Code == c) return &g;
    }
    return nullptr;
}

// Five columns of glyph and one blank column before the next.
constexpr int GLYPH_ADVANCE = 6;

// PNG numbers go high byte first: 1280 is written as 00 00 05 00.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// A chunk is length, type, data and checksum. The length counts the data alone, while the checksum
// covers type and data.
void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    // An index rather than a pointer, because the inserts may move the vector's storage.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    PutU32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

// The pixels lie row by row. The sizes are widened before multiplying, so that the product is not
// computed in int.
Image::Image(int width, int height, Rgb fill)
    : _width(width),
      _height(height),
      _pixels(static_cast<size_t>(width) * static_cast<size_t>(height), fill) {}

void Image::Set(int x, int y, Rgb colour) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)] = colour;
}

Rgb Image::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {};
    return _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)];
}

// The corners may come in any order and both are painted. A part outside the image is still walked
// pixel by pixel, though nothing is stored.
void Image::FillRect(int x0, int y0, int x1, int y1, Rgb colour) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) {
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) Set(x, y, colour);
    }
}

void Image::Line(int x0, int y0, int x1, int y1, Rgb colour, int thickness) {
    // Bresenham, with a square brush for thickness.
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    // err tracks how far the pixels stray from the true line; dy is kept negative so that one sum
    // serves both axes. From (0, 0) to (3, 1), err starts at 3 - 1 = 2 and the pixels are (0, 0),
    // (1, 0), (2, 1) and (3, 1).
    int err = dx + dy;
    // Thickness 2 covers offsets 0 to 1, thickness 3 covers -1 to 1.
    const int lo = -(thickness - 1) / 2;
    const int hi = thickness / 2;
    while (true) {
        FillRect(x0 + lo, y0 + lo, x0 + hi, y0 + hi, colour);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Image::Text(int x, int y, const std::string& text, Rgb colour, int scale) {
    for (size_t i = 0; i < text.size(); ++i) {
        const Glyph* glyph = FindGlyph(text[i]);
        // The place comes from the index, so a character without a glyph leaves a gap of one
        // advance.
        if (glyph == nullptr) continue;
        const int gx = x + static_cast<int>(i) * GLYPH_ADVANCE * scale;
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 5; ++col) {
                // Column 0 is the high bit of the five, bit 4. Each set bit becomes a square of
                // scale by scale pixels.
                if ((glyph->Rows[row] >> (4 - col)) & 1) {
                    FillRect(gx + col * scale, y + row * scale, gx + col * scale + scale - 1,
                             y + row * scale + scale - 1, colour);
                }
            }
        }
    }
}

int Image::TextWidth(const std::string& text, int scale) {
    // The last glyph has no gap after it: two characters at scale 2 take (2 * 6 - 1) * 2 = 22
    // pixels. Bytes are counted, not characters, as in Text.
    return text.empty() ? 0 : (static_cast<int>(text.size()) * GLYPH_ADVANCE - 1) * scale;
}

std::vector<std::uint8_t> Image::EncodePng() const {
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<size_t>(_height) * (static_cast<size_t>(_width) * 3 + 1));
    for (int y = 0; y < _height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < _width; ++x) {
            const Rgb p = Get(x, y);
            raw.push_back(p.R);
            raw.push_back(p.G);
            raw.push_back(p.B);
        }
    }
    // compressBound gives the worst case, so the output fits; compress2 then sets packedSize to
    // the length used and the vector is cut to it.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION);
    packed.resize(packedSize);

    // The fixed PNG signature; after it the header chunk has to come first and IEND last.
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutU32(header, static_cast<std::uint32_t>(_width));
    PutU32(header, static_cast<std::uint32_t>(_height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit, RGB, deflate, no filter set, no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});
    return png;
}

bool WritePngFile(const std::string& path, const Image& image, std::string& error) {
    const std::vector<std::uint8_t> bytes = image.EncodePng();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    // One test covers opening, writing and the flush in close, since a stream's failure state
    // stays set. Closing first matters: buffered bytes may only be written out there.
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace levels
