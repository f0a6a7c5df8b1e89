#pragma once
// A small RGB image and its PNG encoding (zlib does the compression).

#include <cstdint>
#include <string>
#include <vector>

namespace levels {

struct Rgb {
    std::uint8_t R = 0, G = 0, B = 0;
};

class Image {
public:
    Image(int width, int height, Rgb fill);

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Pixels outside the image are ignored, so shapes may run over the edge.
    void Set(int x, int y, Rgb colour);
    Rgb Get(int x, int y) const;
    void FillRect(int x0, int y0, int x1, int y1, Rgb colour);
    // A line `thickness` pixels wide.
    void Line(int x0, int y0, int x1, int y1, Rgb colour, int thickness = 1);
    // Text in a 5x7 pixel font (digits, lower-case letters, a few signs), scaled up by `scale`.
    void Text(int x, int y, const std::string& text, Rgb colour, int scale = 1);
    static int TextWidth(const std::string& text, int scale = 1);

    // The PNG file bytes: 8-bit RGB, no interlace.
    std::vector<std::uint8_t> EncodePng() const;

private:
    int _width;
    int _height;
    std::vector<Rgb> _pixels;
};

bool WritePngFile(const std::string& path, const Image& image, std::string& error);

}  // namespace levels
