#include "scenes/GameSprites.h"

#include <cmath>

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
}

}  // namespace game
