// The renderer's kept pictures of static pieces and the sky: each frame must look as the pieces drawn
// every frame do, whatever moves, and the picture must be drawn anew exactly when what it shows
// changes.

#include <gtest/gtest.h>

#ifdef __linux__
#include <sched.h>
#endif

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GlTestWindow.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/MeshRenderer.h"

namespace {

using namespace eng;
using rendertest::Frame;
using rendertest::TopCamera;

MeshRenderer* Piece(World& world, MeshShape shape, Vec3 at, Vec3 size, Color tint, bool isStatic,
                    bool castShadow) {
    MeshRenderer* mesh = rendertest::Piece(world, shape, at, size, tint);
    mesh->Static = isStatic;
    mesh->CastShadow = castShadow;
    return mesh;
}

class KeptPictures : public rendertest::GlTest {
protected:
    void TearDown() override {
        _plain.reset();
        GlTest::TearDown();
    }

    // The same world drawn by a renderer of its own in the same context, which draws every piece
    // each frame.
    GlRenderer& Plain() {
        if (!_plain) {
            _plain = std::make_unique<GlRenderer>();
            std::string error;
            EXPECT_TRUE(_plain->Init(error)) << error;
        }
        return *_plain;
    }
    Frame DrawnEachFrame() {
        Vec2 size = World().ScreenSize();
        Frame frame{int(size.x), int(size.y), {}};
        Plain().Render(World(), frame.Width, frame.Height);
        frame.Pixels = Plain().ReadPixels(frame.Width, frame.Height);
        return frame;
    }

    // Draws a frame with pictures kept, checks it against every piece drawn anew, and tells how the
    // views came by their pictures.
    struct Step {
        int Drawn, Kept;
        Frame Picture;
    };
    Step DrawAndCompare(const std::string& what) {
        Frame expected = DrawnEachFrame();
        Frame frame = Draw();
        Step step{Renderer().Stats().LayersDrawn, Renderer().Stats().LayersKept, frame};
        // Only rounding: a handful of pixels by a step.
        EXPECT_LT(frame.Differences(expected, 1), 8) << what;
        return step;
    }

    // A tray with a wall on it (static), the sky around it, a block casting a blob that reaches past
    // the tray's edge over the sky, another block, a piece without a blob, and a see-through one.
    void BuildScene() {
        _camera = TopCamera(World(), 14.0f);
        _tray = Piece(World(), MeshShape::RoundedBox, {0, -0.1f, 0}, {4, 0.2f, 7}, {0.95f, 0.9f, 0.85f, 1},
                      true, false);
        _wall = Piece(World(), MeshShape::RoundedBox, {0, 0.25f, -3.3f}, {4, 0.5f, 0.4f},
                      {0.7f, 0.55f, 0.45f, 1}, true, false);
        _wall->Rounding = 0.1f;  // the same mesh wherever it stands here
        _block = Piece(World(), MeshShape::RoundedBox, {1.5f, 0.3f, 1.0f}, {0.9f, 0.6f, 1.8f},
                       {0.9f, 0.45f, 0.4f, 1}, false, true);
        _block->ShadowFloorY = 0.0f;
        _other = Piece(World(), MeshShape::RoundedBox, {0.35f, 0.3f, 1.2f}, {0.9f, 0.6f, 1.8f},
                       {0.4f, 0.7f, 0.8f, 1}, false, true);
        _other->ShadowFloorY = 0.0f;
        _inlay =
            Piece(World(), MeshShape::Box, {-1, 0.05f, 1}, {1, 0.1f, 1}, {0.3f, 0.6f, 0.9f, 1}, false, false);
        Piece(World(), MeshShape::Box, {-0.5f, 1.0f, -1}, {1.5f, 0.2f, 1.5f}, {1, 0.2f, 0.2f, 0.5f}, true,
              false);
    }

    std::unique_ptr<GlRenderer> _plain;
    Camera* _camera = nullptr;
    MeshRenderer *_tray = nullptr, *_wall = nullptr, *_block = nullptr, *_other = nullptr, *_inlay = nullptr;
};

TEST_F(KeptPictures, LookAsPiecesDrawnEachFrameAndAreDrawnAnewOnlyWhenWhatTheyShowChanges) {
    SKIP_WITHOUT_GL();
    BuildScene();
    Renderer().SetKeepStaticLayers(true);
    struct Case {
        const char* What;
        std::function<void()> Change;  // before the first of the frames
        int Frames;
        int Drawn, Kept;  // views that drew their picture anew, and that copied it, in the last frame
    };
    const Vec2 screen = World().ScreenSize();
    const int waitToJoin = GlRenderer::STILL_FRAMES - 3;  // the frames a resting piece still waits
    auto nothing = [] {};
    const Case cases[] = {
        // The first frame finds no picture, and a view that has just changed may change again.
        {"the first frame", nothing, 1, 0, 0},
        {"a view that held still", nothing, 1, 1, 0},
        {"the picture kept", nothing, 1, 0, 1},
        {"the blocks and the inlay rest, still outside the picture", nothing, waitToJoin, 0, 1},
        {"they join it", nothing, 1, 0, 0},
        {"", nothing, 1, 1, 0},
        {"", nothing, 1, 0, 1},
        {"a block in the picture moves beside the other (their blobs overlap)",
         [&] {
             _block->GetObject().SetLocalPosition({1.35f, 0.3f, 1.2f});
         },
         1, 0, 0},
        {"it leaves the picture, its blob laid with the other's", nothing, 1, 1, 0},
        {"it goes on moving (over the tray's edge)",
         [&] {
             _block->GetObject().SetLocalPosition({1.6f, 0.3f, -0.5f});
         },
         1, 0, 1},
        {"a piece without a blob that moved",
         [&] {
             _inlay->GetObject().SetLocalPosition({-1.2f, 0.05f, 0});
         },
         1, 0, 0},
        {"", nothing, 1, 1, 0},
        {"the moved pieces rest and join it again", nothing, GlRenderer::STILL_FRAMES, 1, 0},
        {"", nothing, 1, 0, 1},
        {"a static piece that moved",
         [&] {
             _wall->GetObject().SetLocalPosition({0.3f, 0.25f, -3.3f});
         },
         1, 0, 0},
        {"it held still again", nothing, 1, 1, 0},
        {"a static piece turned see-through is drawn each frame", [&] { _wall->Tint.a = 0.5f; }, 1, 0, 0},
        {"and kept again when opaque", [&] { _wall->Tint.a = 1.0f; }, 1, 0, 0},
        {"", nothing, 1, 1, 0},
        {"a static piece hidden", [&] { _wall->SetEnabled(false); }, 1, 0, 0},
        {"", nothing, 1, 1, 0},
        {"another sky",
         [&] {
             _camera->Background = {0.8f, 0.6f, 0.5f, 1};
         },
         1, 0, 0},
        {"", nothing, 1, 1, 0},
        {"the camera moved",
         [&] {
             _camera->GetObject().SetLocalPosition({0.3f, 14.0f, 0.001f});
         },
         1, 0, 0},
        {"", nothing, 1, 1, 0},
        {"another light",
         [&] {
             for (GlRenderer* r : {&Renderer(), &Plain()}) r->Settings().LightColor = {0.9f, 0.9f, 1.0f, 1};
         },
         1, 0, 0},
        {"", nothing, 1, 1, 0},
        {"a view of half the screen",
         [&] {
             _camera->Viewport = Rect{0, 0, screen.x * 0.5f, screen.y};
         },
         1, 0, 0},
        {"", nothing, 1, 1, 0},
        {"", nothing, 1, 0, 1},
    };
    std::vector<Frame> frames;
    for (const Case& c : cases) {
        c.Change();
        Step step{};
        for (int i = 0; i < c.Frames; ++i) step = DrawAndCompare(c.What);
        EXPECT_EQ(step.Drawn, c.Drawn) << "step " << frames.size() << ": " << c.What;
        EXPECT_EQ(step.Kept, c.Kept) << "step " << frames.size() << ": " << c.What;
        frames.push_back(step.Picture);
    }
    // Into the same frame, a picture drawn and copied is the very one drawn straight in, the sky's
    // dither and all, with the resting blocks in it or not.
    EXPECT_EQ(frames[2].Differences(frames[0], 0), 0);
    EXPECT_EQ(frames[1].Differences(frames[0], 0), 0);
    EXPECT_EQ(frames[6].Differences(frames[0], 0), 0);
}

TEST_F(KeptPictures, BlobsNeverDarkenTheSkyOutsideTheTrayNorTheBlocks) {
    SKIP_WITHOUT_GL();
    BuildScene();
    Renderer().SetKeepStaticLayers(true);
    // With the blocks drawn each frame, and with them resting in the picture.
    for (int frames : {3, GlRenderer::STILL_FRAMES + 3}) {
        _block->SetEnabled(true);
        for (int i = 0; i < frames; ++i) Draw();
        ASSERT_EQ(Renderer().Stats().LayersKept, 1) << frames;
        Frame kept = Draw();
        EXPECT_LT(kept.Differences(DrawnEachFrame(), 1), 8) << frames;
        _block->SetEnabled(false);
        Frame without = DrawnEachFrame();
        // Just past the tray's edge beside the block, where its blob reaches: the sky, as if the
        // block were not there.
        Vec3 past = _camera->WorldToScreenPoint({2.2f, 0, 1.0f});
        rendertest::Rgba a = kept.At(int(past.x), int(past.y)), b = without.At(int(past.x), int(past.y));
        EXPECT_NEAR(a.Brightness(), b.Brightness(), 3) << frames;
        // And the blob does show on the tray beside the block.
        Vec3 beside = _camera->WorldToScreenPoint({1.6f, 0, 2.1f});
        EXPECT_LT(kept.At(int(beside.x), int(beside.y)).Brightness() + 15,
                  without.At(int(beside.x), int(beside.y)).Brightness())
            << frames;
    }
}

TEST_F(KeptPictures, StackedViewsKeepOneEachAndAViewNoLongerDrawnLetsGoOfIts) {
    SKIP_WITHOUT_GL();
    BuildScene();
    Vec2 screen = World().ScreenSize();
    _camera->Viewport = Rect{0, 0, screen.x, screen.y * 0.5f};
    Object* lowerObject = World().CreateObject("Lower");
    lowerObject->SetLocalPosition({0.5f, 12, 0.001f});
    auto* lower = lowerObject->AddComponent<Camera>();
    lower->Main = false;
    lower->Order = 1;
    lower->LookAt({0.5f, 0, 0}, {0, 0, -1});
    lower->Viewport = Rect{0, screen.y * 0.5f, screen.x, screen.y * 0.5f};
    Renderer().SetKeepStaticLayers(true);
    Frame drawnStraight = Draw();
    Draw();
    Step step = DrawAndCompare("two views");
    EXPECT_EQ(step.Kept, 2);
    // The upper view's picture lies away from the screen's corner: its sky's dither still matches
    // (but for a few pixels of rounding).
    EXPECT_LT(step.Picture.Differences(drawnStraight, 0), 50);
    lower->SetEnabled(false);
    step = DrawAndCompare("one view left");
    EXPECT_EQ(step.Kept, 1);
    lower->SetEnabled(true);
    // Its picture went with it: drawn anew once the view holds still.
    EXPECT_EQ(DrawAndCompare("the view back").Kept, 1);
    step = DrawAndCompare("the view back, still");
    EXPECT_EQ(step.Drawn, 1);
    EXPECT_EQ(step.Kept, 1);
}

TEST_F(KeptPictures, ASizeChangeOrMultisamplingDrawsAsBefore) {
    SKIP_WITHOUT_GL();
    BuildScene();
    Renderer().SetKeepStaticLayers(true);
    for (int i = 0; i < 3; ++i) Draw();
    ASSERT_EQ(Renderer().Stats().LayersKept, 1);
    // A frame of another size (a window being resized) draws every piece until it holds.
    Vec2 size = World().ScreenSize();
    Renderer().Render(World(), int(size.x) / 2, int(size.y) / 2);
    EXPECT_EQ(Renderer().Stats().LayersKept, 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    Renderer().SetSamples(4);
    if (Renderer().Samples() == 0) GTEST_SKIP() << "this driver offers no multisampling";
    for (int i = 0; i < 3; ++i) Draw();
    EXPECT_EQ(Renderer().Stats().LayersKept + Renderer().Stats().LayersDrawn, 0);
    EXPECT_GT(Renderer().Stats().Meshes, 3);
}

// OpenGL ES copies depth and stencil only in place, so a view's picture could not be copied into
// its rectangle: nothing is kept, and the log says why.
TEST_F(KeptPictures, OnOpenGlEsEveryPieceIsDrawnEachFrame) {
    LogCapture log;
    SKIP_WITHOUT_GL(HiddenOptions(true));
    if (GlIsDesktop()) GTEST_SKIP() << "no OpenGL ES context here";
    BuildScene();
    Renderer().SetKeepStaticLayers(true);
    EXPECT_FALSE(Renderer().KeepsStaticLayers());
    EXPECT_TRUE(log.Contains("Kept pictures need a desktop GL window"));
    for (int i = 0; i < 3; ++i) {
        DrawAndCompare("frame " + std::to_string(i));
        EXPECT_EQ(Renderer().Stats().LayersKept + Renderer().Stats().LayersDrawn, 0);
    }
}

#ifdef __linux__
// Runs the body with the process allowed on its first processor only, as on a one-core machine.
class OneCpu {
public:
    OneCpu() {
        _ok = sched_getaffinity(0, sizeof(_old), &_old) == 0;
        if (!_ok) return;
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &_old)) {
                CPU_SET(cpu, &one);
                break;
            }
        _ok = sched_setaffinity(0, sizeof(one), &one) == 0;
    }
    ~OneCpu() {
        if (_ok) sched_setaffinity(0, sizeof(_old), &_old);
    }
    bool Ok() const { return _ok; }
    static int Cpus() {
        cpu_set_t set;
        CPU_ZERO(&set);
        return sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 0;
    }

private:
    cpu_set_t _old;
    bool _ok = false;
};

TEST_F(KeptPictures, ASoftwareRendererOnFewCoresKeepsThemAndOnManyDoesNot) {
    int cpus = OneCpu::Cpus();
    {
        LogCapture log;
        OneCpu one;
        if (!one.Ok()) GTEST_SKIP() << "cannot keep this process to one processor";
        SKIP_WITHOUT_GL();
        bool software = IsSoftwareRenderer(Renderer().RendererName());
        EXPECT_EQ(Renderer().KeepsStaticLayers(), software);
        EXPECT_EQ(log.Contains("Software renderer on 1 CPU: static pieces and the sky kept as pictures"),
                  software);
    }
    TearDown();
    if (cpus <= SdlWindow::MAX_CPUS_FOR_KEPT_PICTURES) GTEST_SKIP() << "this machine has few processors";
    SKIP_WITHOUT_GL();
    EXPECT_FALSE(Renderer().KeepsStaticLayers());
}
#endif

}  // namespace
