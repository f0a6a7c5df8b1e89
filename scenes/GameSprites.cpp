#include "scenes/GameSprites.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/SpriteArt.h"

namespace game {

void RegisterGameSprites() {
    using eng::SpritePaint;
    using namespace eng::paint;
    // A slot in the skin grid: a light card on a short lip; the selected one wears a dark frame.
    for (bool selected : {false, true}) {
        eng::SpriteArtRegistry::Add(
            selected ? "SkinItemSelected" : "SkinItem", 128, 128,
            [selected](float x, float y) {
                float body = RoundRect(x, y, 64, 64, 63, 63, 30);
                float face = RoundRect(x, y, 64, 61, 63, 60, 30);
                float shade = 0.97f - 0.07f * SmoothStep(0, 128, y);
                shade = shade * Coverage(face) + 0.78f * (1 - Coverage(face));
                if (selected) shade -= 0.5f * Coverage(std::abs(body + 6.5f) - 4.0f);
                return SpritePaint{shade, Coverage(body)};
            },
            eng::Vec4(40, 40, 40, 44));
    }

    // A coin: darker rim, bright face, a thin inner ring.
    eng::SpriteArtRegistry::Add("Coin", 128, 128, [](float x, float y) {
        float d = Circle(x, y, 64, 64, 62);
        float shade = 1.0f;
        shade -= 0.22f * SmoothStep(-11, -9, d);
        shade -= 0.12f * Coverage(std::abs(Circle(x, y, 64, 64, 42)) - 2.5f);
        return SpritePaint{shade, Coverage(d)};
    });

    // A cut gem, the coins' icon: bright table, lighter crown sides, two-tone pavilion.
    eng::SpriteArtRegistry::Add("Gem", 128, 128, [](float x, float y) {
        static const std::vector<eng::Vec2> outline = {{34, 22}, {94, 22}, {120, 50}, {64, 114}, {8, 50}};
        float d = Polygon(outline, x, y);
        float shade;
        if (y < 50) {
            float table = Coverage(std::max(std::abs(x - 64) - 22 - (y - 22) * 0.5f, 0.0f) - 0.5f);
            shade = 0.86f + 0.14f * table;
        } else {
            shade = x < 64 ? 0.8f : 0.66f;
            float middle = Coverage(std::abs(x - 64) - (114 - y) * 0.35f);
            shade = shade + (0.9f - shade) * middle;
        }
        return SpritePaint{shade, Coverage(d)};
    });
}

}  // namespace game
