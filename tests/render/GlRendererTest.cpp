// Drawing with a real GL context: shaders for both dialects, the demo frame, backgrounds, mirrored
// pieces, shadow blobs, widgets, labels, particles and PNG screenshots.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "GlTestWindow.h"
#include "engine/core/Camera.h"
#include "engine/core/Gui.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/fx/ParticlePresets.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/sdl/demo/DemoScene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/Shader.h"
#include "engine/render/gl/ShaderSources.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"

namespace {

using namespace eng;
using rendertest::Frame;
using rendertest::GlTest;
using rendertest::Piece;
using rendertest::TopCamera;

// One tick at 60 frames a second. Tests with widgets, GUI labels or particles tick the world once
// before they draw; the tests that place only mesh pieces draw without a tick.
constexpr double FRAME = 1.0 / 60.0;

// One kind of GL context to open, and the shader dialect the renderer must then report.
struct DialectCase {
    const char* Name;
    bool Gles;
    GlslDialect Expected;
};

// GoogleTest finds this by overload lookup and prints the case's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const DialectCase& c, std::ostream* out) {
    *out << c.Name;
}

// The parameter picks the context, so each test of this suite runs once per dialect, in a window
// of its own.
class ShaderDialects : public GlTest, public ::testing::WithParamInterface<DialectCase> {};
class GlRendering : public GlTest {};

TEST_P(ShaderDialects, EveryProgramCompilesAndLinks) {
    SKIP_WITHOUT_GL(HiddenOptions(GetParam().Gles));
    // Stops the test if the window came up with another dialect, since the results below would
    // then be filed under the wrong case name.
    ASSERT_EQ(CurrentDialect(), GetParam().Expected) << Platform().GlDescription();
    struct Program {
        const char* Name;
        const char* Vertex;
        const char* Fragment;
    };
    const Program programs[] = {
        {"mesh", shaders::MESH_VERTEX, shaders::MESH_FRAGMENT},
        {"shadow", shaders::BLOB_VERTEX, shaders::BLOB_FRAGMENT},
        {"background", shaders::BACKGROUND_VERTEX, shaders::BACKGROUND_FRAGMENT},
        {"sprite", shaders::SPRITE_VERTEX, shaders::SPRITE_FRAGMENT},
    };
    for (const Program& p : programs) {
        // A new Shader for each program, and EXPECT rather than ASSERT, so one failure doesn't
        // hide the state of the programs after it.
        Shader shader;
        EXPECT_TRUE(shader.Build(p.Name, p.Vertex, p.Fragment, CurrentDialect())) << shader.Error();
    }
    EXPECT_TRUE(Renderer().Ready());
}

// The last argument names the instances, as in
// Contexts/ShaderDialects.EveryProgramCompilesAndLinks/Es. GoogleTest accepts only letters, digits
// and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Contexts, ShaderDialects,
                         ::testing::Values(DialectCase{"DesktopCore", false, GlslDialect::Desktop330},
                                           DialectCase{"Es", true, GlslDialect::Es300}),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST_F(GlRendering, BrokenShaderReportsTheProgramAndStage) {
    SKIP_WITHOUT_GL();
    Shader shader;
    // The vertex shader is a working one, so the failure can only come from the fragment source,
    // which calls an undeclared function. The error must hold both the given program name and the
    // stage.
    EXPECT_FALSE(shader.Build("broken", shaders::SPRITE_VERTEX, "void main() { undefined_call(); }",
                              CurrentDialect()));
    EXPECT_FALSE(shader.Valid());
    EXPECT_NE(shader.Error().find("broken fragment"), std::string::npos) << shader.Error();
}

TEST_F(GlRendering, DemoFrameIsNotBlank) {
    SKIP_WITHOUT_GL();
    // Drawn before the scene is built, so the pixels that differ later are the ones the scene
    // added.
    Frame empty = Draw();
    demo::BuildDemoScene(World());
    World().Tick(FRAME);
    Frame scene = Draw();
    // Boards, pieces, widgets and text cover a good part of the screen.
    EXPECT_GT(scene.Differences(empty), scene.Width * scene.Height / 5);
    // The figures belong to the last Draw, the one with the scene. The mesh, blob and quad limits
    // are loose lower bounds, so small changes to the demo don't break the test.
    const FrameStats& stats = Renderer().Stats();
    EXPECT_GT(stats.Meshes, 80);
    EXPECT_GT(stats.Blobs, 5);
    EXPECT_GT(stats.Quads, 20);
    EXPECT_EQ(stats.Labels, 1);
    // Instancing draws the many tiles and blocks in far fewer calls than pieces.
    EXPECT_LT(stats.MeshDraws, stats.Meshes / 4);
    // The frame-time text is dark blue in the top-left corner.
    bool ink = false;
    // Searches the top 2 percent of the rows and the left third of the columns, and stops at the
    // first match. A frame 960 pixels high gives 19 rows.
    for (int y = 0; y < scene.Height * 2 / 100 && !ink; ++y)
        for (int x = 0; x < scene.Width / 3 && !ink; ++x) {
            rendertest::Rgba p = scene.At(x, y);
            ink = p.B > p.R + 40 && p.Brightness() < 400;
        }
    EXPECT_TRUE(ink);
}

// Needs no window, because the check works on the name alone. A software name wrapped in another,
// as with zink, still counts. The radeonsi name also mentions LLVM, so that word by itself must
// not decide. An empty name counts as hardware.
TEST(SoftwareRenderers, AreKnownByTheDriversName) {
    struct Case {
        const char* Name;
        bool Software;
    };
    for (const Case& c :
         {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
          Case{"zink (llvmpipe (LLVM 15.0.6, 256 bits))", true}, Case{"Google SwiftShader", true},
          Case{"D3D12 (Microsoft Basic Render Driver)", true}, Case{"Software Rasterizer", true},
          Case{"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", false},
          Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
          Case{"NVIDIA GeForce GTX 1060/PCIe/SSE2", false}, Case{"", false}})
        EXPECT_EQ(IsSoftwareRenderer(c.Name), c.Software) << c.Name;
}

TEST_F(GlRendering, MultisamplingSoftensEdgesAndKeepsEverythingElse) {
    SKIP_WITHOUT_GL();
    TopCamera(World());
    // Turned a little, so its edges cross pixels at a slant.
    MeshRenderer* piece = Piece(World(), MeshShape::Box, {0, 0, 0}, {4, 1, 3}, {0.9f, 0.3f, 0.2f, 1});
    piece->Rotation = glm::angleAxis(glm::radians(20.0f), Vec3(0, 1, 0));
    // Without a blob, the edges of the piece are the only thing multisampling can change.
    piece->CastShadow = false;
    // The reference picture, taken before any samples are set. The last part of the test must come
    // back to it exactly.
    Frame plain = Draw();
    Renderer().SetSamples(4);
    // Samples() reports what was really set up, and 0 means the driver gave none, so there is
    // nothing to compare.
    if (Renderer().Samples() == 0) GTEST_SKIP() << "this driver offers no multisampling";
    Frame smooth = Draw();
    Frame again = Draw();  // the renderer's frame is reused from frame to frame
    // A tolerance of 0 asks for identical pixels: nothing of the earlier frame may show through in
    // the reused one.
    EXPECT_EQ(again.Differences(smooth, 0), 0);
    // Only pixels on the edges change: the picture is the same, its staircase is blended.
    int changed = smooth.Differences(plain, 8);
    // Too few changed pixels would mean the samples had no effect, too many that more than the
    // edges moved. The upper limit is 2 percent of the picture, 10368 pixels for a frame of 540 by
    // 960.
    EXPECT_GT(changed, 50);
    EXPECT_LT(changed, plain.Width * plain.Height / 50);
    // A resized window gets a frame of its new size.
    Renderer().Render(World(), plain.Width / 2, plain.Height / 2);
    // Read back at the size just rendered, half the window each way, and wrapped in a Frame so
    // that At can be used on it.
    std::vector<uint8_t> half = Renderer().ReadPixels(plain.Width / 2, plain.Height / 2);
    rendertest::Frame small{plain.Width / 2, plain.Height / 2, half};
    EXPECT_GT(small.At(small.Width / 2, small.Height / 2).R, 150);  // the piece, in the middle
    // GL keeps an error until it is asked for, so this also covers the earlier calls that changed
    // the samples and the frame size.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    Renderer().SetSamples(1);  // one sample is no multisampling
    EXPECT_EQ(Renderer().Samples(), 0);
    EXPECT_EQ(Draw().Differences(plain, 0), 0);
    Renderer().SetSamples(1000);  // clamped to what the driver offers
    EXPECT_GE(Renderer().Samples(), 4);
    EXPECT_LE(Renderer().Samples(), 64);
}

TEST_F(GlRendering, DefaultMultisamplingIsOffOnlyOnSoftwareRenderers) {
    // The capture has to exist before the window opens, because the message about multisampling is
    // written during that setup.
    LogCapture log;
    SdlPlatformOptions options = HiddenOptions();
    options.Samples = SdlPlatformOptions::AUTO_SAMPLES;
    SKIP_WITHOUT_GL(options);
    // The expectation follows the renderer this machine really has, so the test holds with a
    // graphics card and without one. On hardware the log message must be absent.
    bool software = IsSoftwareRenderer(Renderer().RendererName());
    EXPECT_EQ(Renderer().Samples(), software ? 0 : SdlPlatformOptions::DEFAULT_SAMPLES);
    EXPECT_EQ(log.Contains("Software renderer: multisampling off"), software);
}

TEST_F(GlRendering, WorldWithoutCameraShowsTheDefaultGradient) {
    SKIP_WITHOUT_GL();
    Frame frame = Draw();
    // Row 0 is the top of the picture. Both samples keep two pixels away from the border.
    rendertest::Rgba top = frame.At(frame.Width / 2, 2), bottom = frame.At(frame.Width / 2, frame.Height - 3);
    EXPECT_GT(top.Brightness(), bottom.Brightness() + 60);  // lighter at the top
    EXPECT_GT(bottom.B, bottom.R);                          // the default sky blue
    EXPECT_EQ(top.A, 255);
    EXPECT_EQ(Renderer().Stats().Meshes, 0);
}

TEST_F(GlRendering, MirroredPieceIsDrawnLikeTheOriginal) {
    SKIP_WITHOUT_GL();
    TopCamera(World());
    MeshRenderer* piece = Piece(World(), MeshShape::RoundedBox, {0, 0, 0}, {3, 1, 2}, {0.9f, 0.4f, 0.3f, 1});
    piece->CastShadow = false;
    Frame plain = Draw();
    // A negative scale turns the winding inside out; culling must still keep the outside.
    piece->GetObject().SetLocalScale({-1, 1, 1});
    Frame mirrored = Draw();
    Frame background;
    // Switching off the renderer leaves the bare background, which the next check needs.
    piece->SetEnabled(false);
    background = Draw();
    // Makes sure the piece is really visible. Without this, two empty frames would pass the
    // comparison of plain and mirrored below.
    EXPECT_GT(plain.Differences(background), 5000);
    // Small colour differences up to 8 are ignored, and up to 199 pixels may still differ. A piece
    // showing its inside faces would change far more.
    EXPECT_LT(mirrored.Differences(plain, 8), 200);
}

TEST_F(GlRendering, ShadowBlobDarkensTheFloorAroundACaster) {
    SKIP_WITHOUT_GL();
    TopCamera(World(), 12.0f);
    MeshRenderer* floor = Piece(World(), MeshShape::Plane, {0, 0, 0}, {20, 0, 20}, Color::White());
    // The floor casts nothing, so the single blob counted at the end belongs to the block.
    floor->CastShadow = false;
    MeshRenderer* block =
        Piece(World(), MeshShape::RoundedBox, {0, 0.5f, 0}, {2, 1, 2}, {0.5f, 0.8f, 0.5f, 1});
    // Puts the blob at the height of the floor plane, which lies at y 0.
    block->ShadowFloorY = 0.0f;
    block->CastShadow = false;
    // The same scene without the blob. Only CastShadow changes between the two frames, so each
    // difference comes from the shadow.
    Frame plain = Draw();
    block->CastShadow = true;
    Frame shaded = Draw();
    EXPECT_LT(shaded.TotalBrightness(), plain.TotalBrightness());
    // Darker just beside the block, the same far away from it.
    Vec3 beside = World().MainCamera()->WorldToScreenPoint({1.3f, 0, 0});
    // The block reaches 1 unit from its centre. The first point lies 0.3 beyond its side, the
    // second 2.8 beyond its front, where the blob must have faded out completely.
    Vec3 far = World().MainCamera()->WorldToScreenPoint({0, 0, 3.8f});
    EXPECT_LT(shaded.At(int(beside.x), int(beside.y)).Brightness() + 15,
              plain.At(int(beside.x), int(beside.y)).Brightness());
    EXPECT_EQ(shaded.At(int(far.x), int(far.y)).Brightness(), plain.At(int(far.x), int(far.y)).Brightness());
    EXPECT_EQ(Renderer().Stats().Blobs, 1);
}

TEST_F(GlRendering, OverlappingBlobsDarkenOnlyOnce) {
    SKIP_WITHOUT_GL();
    // Darkening only once depends on the alpha channel of the frame. Without one the blobs add up,
    // and the comparison below would not hold.
    if (!Renderer().ShadowsUseFrameAlpha()) GTEST_SKIP() << "frame without alpha: blobs stack by design";
    TopCamera(World(), 12.0f);
    Piece(World(), MeshShape::Plane, {0, 0, 0}, {20, 0, 20}, Color::White())->CastShadow = false;
    MeshRenderer* first = Piece(World(), MeshShape::Box, {0, 0.5f, 0}, {1, 1, 1}, {0.9f, 0.6f, 0.3f, 1});
    first->ShadowFloorY = 0.0f;
    Frame one = Draw();
    // A second, identical piece in the same place adds its blob over the first.
    MeshRenderer* second = Piece(World(), MeshShape::Box, {0, 0.5f, 0}, {1, 1, 1}, {0.9f, 0.6f, 0.3f, 1});
    second->ShadowFloorY = 0.0f;
    Frame two = Draw();
    // Both blobs were drawn, so the equal pictures come from the way they blend and not from one
    // being left out.
    EXPECT_EQ(Renderer().Stats().Blobs, 2);
    EXPECT_LT(two.Differences(one, 2), 50);
}

TEST_F(GlRendering, SeeThroughPiecesBlendWithWhatIsBehind) {
    SKIP_WITHOUT_GL();
    TopCamera(World());
    Piece(World(), MeshShape::Plane, {0, 0, 0}, {20, 0, 20}, {0.1f, 0.1f, 0.9f, 1})->CastShadow = false;
    // Half transparent, and one unit above the floor so the two surfaces stay apart.
    MeshRenderer* glass = Piece(World(), MeshShape::Box, {0, 1, 0}, {3, 0.2f, 3}, {1, 0.2f, 0.2f, 0.5f});
    glass->CastShadow = false;
    Frame frame = Draw();
    // The glass is 0.2 thick and centred at y 1, so its upper face is at 1.1.
    Vec3 centre = World().MainCamera()->WorldToScreenPoint({0, 1.1f, 0});
    rendertest::Rgba p = frame.At(int(centre.x), int(centre.y));
    // Both the red glass and the blue floor under it show.
    EXPECT_GT(p.R, 60);
    // Before lighting, the glass alone has a blue of 51 and the floor alone a red of about 26, so
    // passing 60 in both channels takes a mix of the two.
    EXPECT_GT(p.B, 60);
}

TEST_F(GlRendering, MeshCacheSharesStretchableShapesAndKeepsRoundedBoxesApart) {
    SKIP_WITHOUT_GL();
    TopCamera(World());
    Piece(World(), MeshShape::Cylinder, {-3, 0, 0}, {1, 1, 1}, Color::White());
    Piece(World(), MeshShape::Cylinder, {-3, 0, 2}, {1, 3, 1}, Color::White());
    Draw();
    // The cylinders differ in height but share one mesh, because a cylinder can be stretched to
    // any size.
    EXPECT_EQ(Renderer().CachedMeshCount(), 1u);
    Piece(World(), MeshShape::RoundedBox, {2, 0, 0}, {1, 1, 1}, Color::White());
    Piece(World(), MeshShape::RoundedBox, {2, 0, 2}, {2, 1, 1}, Color::White());
    Draw();
    // Each rounded box size has its own mesh, since stretching would distort the rounding of its
    // edges. That makes one cylinder and two boxes.
    EXPECT_EQ(Renderer().CachedMeshCount(), 3u);
    // Four pieces need three draws: the two cylinders share a mesh and go out together as
    // instances.
    EXPECT_EQ(Renderer().Stats().MeshDraws, 3);
}

TEST_F(GlRendering, MeshesNoLongerDrawnAreFreed) {
    SKIP_WITHOUT_GL();
    TopCamera(World());
    MeshRenderer* piece = Piece(World(), MeshShape::RoundedBox, {0, 0, 0}, {1, 1, 1}, Color::White());
    Draw();
    piece->Size = {2, 1, 1};  // a size only passed through
    Draw();
    // The mesh of the old size is still cached right after the change, next to the new one.
    EXPECT_EQ(Renderer().CachedMeshCount(), 2u);
    Vec2 size = World().ScreenSize();
    // Renders directly, as the pictures aren't needed. The 60 frames beyond the keep limit are
    // slack, so the test doesn't depend on the exact frame in which a mesh is freed.
    for (uint64_t i = 0; i < GlRenderer::MESH_KEEP_FRAMES + 60; ++i)
        Renderer().Render(World(), int(size.x), int(size.y));
    // The mesh left is the one for the current size, which was drawn in each of those frames.
    EXPECT_EQ(Renderer().CachedMeshCount(), 1u);
}

TEST_F(GlRendering, UnknownSpriteIsDrawnAsTheFallbackAndReportedOnce) {
    SKIP_WITHOUT_GL();
    // Starts before the first draw, so it would catch every report about the sprite.
    LogCapture log;
    Object* root = World().CreateObject("UI");
    root->AddComponent<UIRoot>();
    auto* sprite = World().CreateObject("Odd", root)->AddComponent<UISprite>();
    sprite->SpriteName = "NoSuchSprite";
    sprite->Tint = {0.1f, 0.9f, 0.1f, 1};
    auto* plain = World().CreateObject("Plain", root)->AddComponent<UISprite>();
    plain->Width = 50;
    plain->Height = 50;
    plain->GetObject().SetLocalPosition({-200, 0, 0});
    plain->Tint = {0.9f, 0.1f, 0.9f, 1};  // no sprite name: a filled rect
    World().Tick(FRAME);
    // The first of two draws with the unknown name. The second would report it again if the
    // renderer didn't remember it.
    Draw();
    Frame frame = Draw();
    EXPECT_EQ(log.Count("NoSuchSprite"), 1u);
    Vec2 centre = sprite->ScreenCenter();
    // The fallback still takes the sprite's tint, so its centre is strongly green.
    EXPECT_GT(frame.At(int(centre.x), int(centre.y)).G, 200);
    // One pixel inside the corner is enough to tell a filled rect from the rounded shape, which
    // would leave the background showing there.
    Rect corner = plain->ScreenRect();
    rendertest::Rgba filled = frame.At(int(corner.x + 1), int(corner.y + 1));  // square corners
    EXPECT_GT(filled.R, 200);
    EXPECT_LT(filled.G, 40);
}

TEST_F(GlRendering, WidgetsAndLabelsAreDrawnOnTop) {
    SKIP_WITHOUT_GL();
    Vec2 screen = World().ScreenSize();
    Object* root = World().CreateObject("UI");
    root->AddComponent<UIRoot>();
    Object* panel = World().CreateObject("Panel", root);
    auto* sprite = panel->AddComponent<UISprite>();
    sprite->SpriteName = "Panel";
    sprite->Type = SpriteType::Sliced;
    sprite->Width = 400;
    sprite->Height = 300;
    sprite->Tint = {0.9f, 0.1f, 0.1f, 1};
    Object* text = World().CreateObject("Text", panel);
    auto* label = text->AddComponent<UILabel>();
    label->Text = "Hello";
    label->FontSize = 60;
    label->Width = 400;
    label->Height = 300;
    label->Tint = {1, 1, 1, 1};
    // Puts the text above the panel, which would otherwise compete with it for the same area.
    label->Depth = 1;
    World().Tick(FRAME);
    Frame frame = Draw();
    // The panel's red fills its rect at the centre of the screen, away from the text.
    Rect rect = sprite->ScreenRect();
    rendertest::Rgba fill = frame.At(int(rect.x + rect.width * 0.5f), int(rect.y + rect.height * 0.85f));
    EXPECT_GT(fill.R, 180);
    EXPECT_LT(fill.G, 60);
    // White glyphs show inside the label's rect.
    int white = 0;
    for (int y = int(rect.y); y < int(rect.y + rect.height); ++y)
        for (int x = int(rect.x); x < int(rect.x + rect.width); ++x)
            white += frame.At(x, y).Brightness() > 700;
    // Each pixel above counts as 0 or 1. Neither the red panel nor its shading comes near the
    // brightness of 700, so only the white text is counted.
    EXPECT_GT(white, 100);
    // Outside the panel the background is untouched.
    EXPECT_LT(frame.At(2, int(screen.y) - 3).R, 200);
    EXPECT_GE(Renderer().Stats().Quads, 10);  // nine slices and the text
}

// Emits one GUI label a frame.
class LabelMaker : public Component {
public:
    Rect Area;
    TextAnchor Anchor = TextAnchor::UpperLeft;
    // The style is built anew from Anchor on each call, so a test can change the anchor between
    // two draws without ticking the world.
    void OnGUI(Gui& gui) override {
        GuiStyle style;
        style.Alignment = Anchor;
        style.FontSize = 40;
        style.TextColor = {0, 0, 0.5f, 1};
        gui.Label(Area, "ms", style);
    }
};

TEST_F(GlRendering, GuiLabelsFollowTheirAnchor) {
    SKIP_WITHOUT_GL();
    struct Case {
        TextAnchor Anchor;
        // Whether the ink should be centred in the area, across and down.
        bool CentredAcross, CentredDown;
    };
    const Case cases[] = {{TextAnchor::UpperLeft, false, false},
                          {TextAnchor::UpperCenter, true, false},
                          {TextAnchor::MiddleCenter, true, true}};
    auto* maker = World().CreateObject("Labels")->AddComponent<LabelMaker>();
    // The area spans x 40 to 440 and y 100 to 400, so its centre is at 240 and 250, the numbers
    // used in the checks below.
    maker->Area = {40, 100, 400, 300};
    World().Tick(FRAME);
    // The same world with the label switched off for one draw, so that only the label's ink
    // differs from it. The maker is on again before the loop starts.
    Frame empty = [&] {
        maker->SetEnabled(false);
        Frame f = Draw();
        maker->SetEnabled(true);
        return f;
    }();
    for (const Case& c : cases) {
        maker->Anchor = c.Anchor;
        Frame frame = Draw();
        // The box around the ink the label added.
        int minX = frame.Width, maxX = -1, minY = frame.Height, maxY = -1;
        // The box starts inside out, and each differing pixel widens it. With no ink at all maxX
        // stays at -1, which the ASSERT below catches before a centre is worked out from it.
        for (int y = 0; y < frame.Height; ++y)
            for (int x = 0; x < frame.Width; ++x)
                if (std::abs(frame.At(x, y).Brightness() - empty.At(x, y).Brightness()) > 60) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        ASSERT_GE(maxX, 0) << int(c.Anchor);
        EXPECT_GE(minX, 40);
        EXPECT_LE(maxX, 440);
        float across = (minX + maxX) * 0.5f, down = (minY + maxY) * 0.5f;
        // Comparing two truth values checks both directions: a label that should sit at the left
        // must also not be centred.
        EXPECT_EQ(std::abs(across - 240.0f) < 10.0f, c.CentredAcross) << int(c.Anchor) << " x " << across;
        // The tolerance is wider than across because the letters of "ms" don't fill the height of
        // their line, so the middle of the ink isn't quite the middle of the text.
        EXPECT_EQ(std::abs(down - 250.0f) < 15.0f, c.CentredDown) << int(c.Anchor) << " y " << down;
    }
    EXPECT_EQ(Renderer().Stats().Labels, 1);
}

TEST_F(GlRendering, UiParticlesAreDrawnWhereTheyLive) {
    SKIP_WITHOUT_GL();
    Object* root = World().CreateObject("UI");
    root->AddComponent<UIRoot>();
    Object* effect = World().CreateObject("Sparkles", root);
    auto* particles = effect->AddComponent<ParticleSystem>();
    MakeHearts(*particles, 100.0f);
    // A fixed seed gives the same particles on each run.
    particles->Seed = 3;
    World().Tick(FRAME);
    Frame before = Draw();
    // Without live particles the two frames would be equal, and the failure would wrongly point at
    // the drawing.
    ASSERT_FALSE(particles->Particles().empty());
    // Removes the live particles and stops the system. No tick lies between the two draws, so the
    // particles are all that differs.
    particles->Clear();
    particles->Stop(true);
    Frame after = Draw();
    EXPECT_GT(before.Differences(after), 200);
}

TEST_F(GlRendering, PngScreenshotHoldsTheFrame) {
    SKIP_WITHOUT_GL();
    demo::BuildDemoScene(World());
    World().Tick(FRAME);
    Frame frame = Draw();
    std::string path = ::testing::TempDir() + "render_test_shot.png";
    // Removes the picture of an earlier run, so an old file can't be loaded in place of the new
    // one.
    std::filesystem::remove(path);
    std::string error;
    ASSERT_TRUE(Renderer().SavePng(path, frame.Width, frame.Height, &error)) << error;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // A PNG can load in several pixel layouts. This one has the bytes in the order red, green,
    // blue, alpha on every machine, which the reads below rely on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the result is checked, because a failing ASSERT leaves the test at once and
    // would leak it.
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, frame.Width);
    EXPECT_EQ(rgba->h, frame.Height);
    // Points near two opposite corners and in the middle, so a picture saved upside down or
    // shifted is likely to show.
    for (auto [x, y] :
         {std::pair{10, 10}, {frame.Width / 2, frame.Height / 2}, {frame.Width - 5, frame.Height - 5}}) {
        // Rows are stepped by pitch, which counts bytes and may be larger than the width times 4.
        const uint8_t* p =
            static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch) + size_t(x) * 4;
        rendertest::Rgba expected = frame.At(x, y);
        EXPECT_EQ(p[0], expected.R);
        EXPECT_EQ(p[1], expected.G);
        EXPECT_EQ(p[2], expected.B);
        EXPECT_EQ(p[3], 255);
    }
    SDL_FreeSurface(rgba);
}

// A link under the picture's name is never written through: the save is refused and says why.
TEST_F(GlRendering, AScreenshotIsNeverWrittenThroughALinkUnderItsName) {
    SKIP_WITHOUT_GL();
    Frame frame = Draw();
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "render_test_link";
    // Clears what an interrupted run may have left behind. Creating the link throws if its name is
    // already taken.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "notes.txt") << "my notes";
    std::filesystem::create_symlink(folder / "notes.txt", folder / "shot.png");
    std::string error;
    // The save must fail although the link's target is an ordinary file that could be written.
    EXPECT_FALSE(Renderer().SavePng((folder / "shot.png").string(), frame.Width, frame.Height, &error));
    EXPECT_NE(error.find("link"), std::string::npos) << error;
    std::ifstream notes(folder / "notes.txt");
    // Reads the whole target back to show it wasn't touched. The extra brackets around the first
    // iterator keep the compiler from taking the expression for a function declaration.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(notes)), std::istreambuf_iterator<char>()),
              "my notes");
    // The refused save must leave the link itself in place too, not replace it with a picture.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "shot.png"));
    // Without the link the picture is written as before.
    std::filesystem::remove(folder / "shot.png");
    ASSERT_TRUE(Renderer().SavePng((folder / "shot.png").string(), frame.Width, frame.Height, &error))
        << error;
    SDL_Surface* loaded = IMG_Load((folder / "shot.png").c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, frame.Width);
    SDL_FreeSurface(loaded);
    std::filesystem::remove_all(folder);
}

TEST_F(GlRendering, SavingToAMissingFolderFailsWithTheReason) {
    SKIP_WITHOUT_GL();
    Draw();
    std::string error;
    // The folder doesn't exist and must not be created on the way. The error has to name the full
    // path, so a user can see which file failed.
    EXPECT_FALSE(Renderer().SavePng("/nonexistent-folder/x/shot.png", 540, 960, &error));
    EXPECT_NE(error.find("/nonexistent-folder/x/shot.png"), std::string::npos) << error;
}

TEST_F(GlRendering, TextTexturesArePaddedToPowersOfTwoAndDrawOnlyThePicture) {
    SKIP_WITHOUT_GL();
    TextCache& text = Renderer().Text();
    // A power of two has a single bit set, so clearing the lowest one leaves 0: 64 & 63 is 0,
    // while 96 & 95 is 64. The test for n > 0 keeps 0 out.
    auto isPowerOfTwo = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
    for (const char* caption : {"Level 1", "Moves 12 / 14", "W", "A rating helps other players find it."}) {
        for (int size : {12, 32, 64}) {
            const TextTexture* t = text.Text(FontFace::Bold, size, caption);
            ASSERT_NE(t, nullptr) << caption;
            EXPECT_TRUE(isPowerOfTwo(t->TextureWidth) && isPowerOfTwo(t->TextureHeight))
                << caption << " " << size;
            EXPECT_GE(t->TextureWidth, t->Width);
            // Together with the check above, this asks for the smallest power of two that holds
            // the text: a width of 100 gets 128, and a width of 64 stays 64.
            EXPECT_LT(t->TextureWidth, 2 * t->Width);
            EXPECT_GE(t->TextureHeight, t->Height);
            EXPECT_LT(t->TextureHeight, 2 * t->Height);
            Vec4 uv = t->Uv();
            // Uv() holds the used share of the texture in z and w. A text 100 wide in a texture of
            // 128 gives 0.78125, so the padding is never drawn.
            EXPECT_FLOAT_EQ(uv.z * float(t->TextureWidth), float(t->Width));
            EXPECT_FLOAT_EQ(uv.w * float(t->TextureHeight), float(t->Height));
        }
    }
}

TEST_F(GlRendering, TextCacheFreesTextsThatAreNoLongerDrawn) {
    SKIP_WITHOUT_GL();
    TextCache& text = Renderer().Text();
    ASSERT_NE(text.Text(FontFace::Regular, 20, "one"), nullptr);
    ASSERT_NE(text.Icon(0xf015, 20), nullptr);
    // An empty text has no texture and takes no place in the cache, so the count below is 2: one
    // text and one icon.
    ASSERT_EQ(text.Text(FontFace::Regular, 20, ""), nullptr);
    EXPECT_EQ(text.Count(), 2u);
    // Each EndFrame ages the entries by one frame. After exactly KEEP_FRAMES of them both are
    // still there.
    for (uint64_t i = 0; i < TextCache::KEEP_FRAMES; ++i) text.EndFrame();
    EXPECT_EQ(text.Count(), 2u);
    // Asking for the text again renews it. The two frames that follow take the icon past the
    // limit, while the text is only two frames old.
    text.Text(FontFace::Regular, 20, "one");  // drawn again: kept
    text.EndFrame();
    text.EndFrame();
    EXPECT_EQ(text.Count(), 1u);
    // Measuring agrees with the drawn size.
    Vec2 measured = text.Measure(FontFace::Bold, 30, "Level 12");
    const TextTexture* drawn = text.Text(FontFace::Bold, 30, "Level 12");
    ASSERT_NE(drawn, nullptr);
    // The measured width may be off by up to 2 pixels from the drawn one, but the height has to
    // match exactly, to the whole pixel.
    EXPECT_NEAR(measured.x, float(drawn->Width), 2.0f);
    EXPECT_EQ(int(measured.y), drawn->Height);
}

}  // namespace
