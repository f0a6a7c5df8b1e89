// The sprite art painted at start-up: names, placement, nine-slice borders, premultiplied pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/gl/Icons.h"
#include "engine/render/gl/PaintedAtlas.h"
#include "scenes/GameSprites.h"

namespace {

using eng::PaintedAtlas;
using eng::PaintedSprite;

// Tests the sprite atlas that is painted in code: which names it answers to, where each sprite is
// placed, and what its pixels hold. Fixture tests each start from a newly built atlas, so one that
// adds sprites or aliases leaves the next one's atlas alone. Registration comes before the build
// because the build is what paints registered art. Tests that need their own log capture, a
// released image or a second build make a local atlas instead.
class PaintedAtlasTest : public ::testing::Test {
protected:
    // The atlas as the game has it: the renderer's own sprites and the game's.
    void SetUp() override {
        game::RegisterGameSprites();
        _atlas.Build();
    }
    PaintedAtlas _atlas;
};

TEST_F(PaintedAtlasTest, PaintsTheSpritesTheUiAndEffectsUse) {
    for (const char* name :
         {"White", "RoundedRect", "Panel", "Button", "Pill", "Circle", "Ring", "SoftCircle", "Shadow",
          "Heart", "Star", "Sparkle", "Confetti", "Coin", "Gem", "GradientV", "Fade"})
        EXPECT_NE(_atlas.Find(name), nullptr) << name;
}

TEST_F(PaintedAtlasTest, EverySpriteFitsAndTheImageCanBeReleased) {
    // The capture has to exist before Build, since the check below looks for a message logged
    // while sprites are being placed.
    eng::LogCapture log;
    PaintedAtlas atlas;
    atlas.Build();
    EXPECT_FALSE(log.Contains("atlas is full")) << "the atlas is too small for its sprites";
    const PaintedSprite* white = atlas.Find("White");
    ASSERT_NE(white, nullptr);
    atlas.ReleasePixels();
    EXPECT_TRUE(atlas.Pixels().empty());
    // Places stay known for drawing from the texture; reading pixels gives nothing instead of a crash.
    EXPECT_EQ(atlas.Find("White"), white);
    EXPECT_EQ(atlas.PixelAt(white->X + 1, white->Y + 1).a, 0.0f);
}

// X + Width is one past the last column, so a sprite may end exactly at WIDTH; the same holds for
// rows and HEIGHT.
TEST_F(PaintedAtlasTest, SpritesLieInsideTheAtlasWithoutOverlapping) {
    std::vector<const PaintedSprite*> sprites;
    for (const std::string& name : _atlas.Names()) {
        const PaintedSprite* s = _atlas.Find(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_GE(s->X, 0) << name;
        EXPECT_GE(s->Y, 0) << name;
        EXPECT_LE(s->X + s->Width, PaintedAtlas::WIDTH) << name;
        EXPECT_LE(s->Y + s->Height, PaintedAtlas::HEIGHT) << name;
        if (s->Name == name) sprites.push_back(s);  // aliases share their sprite's place
    }
    for (size_t i = 0; i < sprites.size(); ++i) {
        for (size_t j = i + 1; j < sprites.size(); ++j) {
            const PaintedSprite& a = *sprites[i];
            const PaintedSprite& b = *sprites[j];
            // One clear axis is enough to separate two rectangles. Touching edges count as apart:
            // a sprite at X 0 with width 4 ends at 4, so a neighbour at X 4 passes.
            bool apart = a.X + a.Width <= b.X || b.X + b.Width <= a.X || a.Y + a.Height <= b.Y ||
                         b.Y + b.Height <= a.Y;
            EXPECT_TRUE(apart) << a.Name << " overlaps " << b.Name;
        }
    }
}

TEST_F(PaintedAtlasTest, NineSliceBordersLeaveAMiddle) {
    for (const char* name : {"RoundedRect", "Panel", "Button", "Pill", "Shadow", "ToggleOn", "ToggleOff",
                             "SkinItem", "SkinItemSelected"}) {
        const PaintedSprite& s = _atlas.Get(name);
        ASSERT_TRUE(s.Sliced()) << name;
        // Border x and z are taken from the width, y and w from the height. The comparison is
        // strict, so borders of 16 and 16 on a sprite 32 wide would fail, with no middle left to
        // stretch.
        EXPECT_LT(s.Border.x + s.Border.z, float(s.Width)) << name;
        EXPECT_LT(s.Border.y + s.Border.w, float(s.Height)) << name;
    }
    EXPECT_FALSE(_atlas.Get("Circle").Sliced());
}

// Find reports an unknown name with null, while Get returns a reference and so needs a real sprite
// to hand back.
TEST_F(PaintedAtlasTest, UnknownNamesFallBackToTheRoundedRectangle) {
    EXPECT_EQ(_atlas.Find("NoSuchSprite"), nullptr);
    EXPECT_EQ(_atlas.Get("NoSuchSprite").Name, PaintedAtlas::FALLBACK);
}

TEST_F(PaintedAtlasTest, PixelsArePremultiplied) {
    const auto& pixels = _atlas.Pixels();
    // Four values per pixel; stopping here on a wrong size keeps the loop's i + 3 within the
    // buffer.
    ASSERT_EQ(pixels.size(), size_t(PaintedAtlas::WIDTH) * PaintedAtlas::HEIGHT * 4);
    // Premultiplied colour is already scaled by alpha, so no channel can exceed it: white at half
    // alpha is stored as half in all four.
    for (size_t i = 0; i < pixels.size(); i += 4)
        for (int c = 0; c < 3; ++c) ASSERT_LE(pixels[i + c], pixels[i + 3]) << "pixel " << i / 4;
}

TEST_F(PaintedAtlasTest, ShapesAreSolidInsideAndClearOutside) {
    struct Probe {
        const char* Sprite;
        float U, V;  // in the sprite, 0..1
        bool Solid;
    };
    // The probes pair a filled point with an empty one where the outline matters; Ring is
    // reversed, clear at its centre and solid near its rim.
    const Probe probes[] = {
        {"Circle", 0.5f, 0.5f, true},      {"Circle", 0.02f, 0.02f, false},
        {"RoundedRect", 0.5f, 0.5f, true}, {"RoundedRect", 0.01f, 0.01f, false},
        {"Heart", 0.5f, 0.6f, true},       {"Heart", 0.5f, 0.05f, false},
        {"Star", 0.5f, 0.5f, true},        {"Star", 0.05f, 0.95f, false},
        {"Ring", 0.5f, 0.5f, false},       {"Ring", 0.5f, 0.06f, true},
        {"White", 0.5f, 0.5f, true},
    };
    for (const Probe& p : probes) {
        const PaintedSprite& s = _atlas.Get(p.Sprite);
        // Scaling by size minus one keeps a coordinate of 1 on the last pixel. For a width of 64,
        // U 0.5 gives 31.5, cut to column 31.
        int x = s.X + int(p.U * float(s.Width - 1)), y = s.Y + int(p.V * float(s.Height - 1));
        float alpha = _atlas.PixelAt(x, y).a;
        if (p.Solid)
            EXPECT_GT(alpha, 0.95f) << p.Sprite << " at " << p.U << "," << p.V;
        else
            EXPECT_LT(alpha, 0.05f) << p.Sprite << " at " << p.U << "," << p.V;
    }
}

TEST_F(PaintedAtlasTest, AddedSpritesAndAliasesAreFound) {
    // Added after SetUp has built the atlas, so this also shows that a new sprite can be found and
    // read without another Build.
    _atlas.Add("Dot", 4, 4, [](float, float) { return PaintedAtlas::Paint{0.5f, 1.0f}; });
    _atlas.Alias("Speck", "Dot");
    ASSERT_NE(_atlas.Find("Speck"), nullptr);
    EXPECT_EQ(_atlas.Find("Speck")->X, _atlas.Find("Dot")->X);
    const PaintedSprite& dot = _atlas.Get("Dot");
    EXPECT_NEAR(_atlas.PixelAt(dot.X + 1, dot.Y + 1).r, 0.5f, 0.01f);
}

// The registry is shared by the whole process, so this entry outlives the test and is there for
// later builds too.
TEST(SpriteArtRegistry, AppArtIsPaintedByEveryBuildAndANameAddedAgainIsReplaced) {
    const char* name = "RegistrySwatch";
    // The level is captured by value because the painter runs during Build, after shade has
    // returned.
    auto shade = [](float level) { return [level](float, float) { return eng::SpritePaint{level, 1.0f}; }; };
    eng::SpriteArtRegistry::Add(name, 4, 4, shade(0.25f));
    PaintedAtlas atlas;
    atlas.Build();
    const PaintedSprite* swatch = atlas.Find(name);
    ASSERT_NE(swatch, nullptr);
    EXPECT_NEAR(atlas.PixelAt(swatch->X + 1, swatch->Y + 1).r, 0.25f, 0.01f);

    eng::SpriteArtRegistry::Add(name, 4, 4, shade(0.75f));
    atlas.Build();
    // Looked up again after the rebuild rather than relying on the pointer from the first build.
    swatch = atlas.Find(name);
    ASSERT_NE(swatch, nullptr);
    EXPECT_NEAR(atlas.PixelAt(swatch->X + 1, swatch->Y + 1).r, 0.75f, 0.01f);
    const std::vector<std::string> names = atlas.Names();
    // Exactly one entry shows that the second Add took the first one's place instead of listing
    // the name twice.
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 1);
    EXPECT_NE(atlas.Find("RoundedRect"), nullptr) << "the renderer's own sprites stay";
}

// Codepoint answers 0 for an unknown name, so any other value means the icon is mapped; home is
// also pinned to its exact code.
TEST(Icons, EveryIconTheUiNeedsHasAGlyph) {
    for (const char* name : {"home", "undo", "reset", "film", "paw", "shirt", "music", "volume", "volume-off",
                             "mobile", "star", "shield", "arrow", "arrow-left", "gift", "gem"})
        EXPECT_NE(eng::Icons::Codepoint(name), 0u) << name;
    EXPECT_EQ(eng::Icons::Codepoint("no-such-icon"), 0u);
    EXPECT_EQ(eng::Icons::Codepoint("home"), 0xf015u);
}

}  // namespace
