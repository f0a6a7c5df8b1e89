#pragma once
// Draws a world with OpenGL 3.3 core or OpenGL ES 3.0: a gradient background, lit meshes with soft
// shadow blobs, then 2D layers (UI drawers) and the world's GUI labels on top. Needs a current context.
// On request, each view's static pieces and sky are kept as a picture and copied into each frame.

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/GlApi.h"

#include "engine/core/Math.h"
#include "engine/render/gl/Canvas.h"
#include "engine/render/gl/MeshBuilder.h"
#include "engine/render/gl/PaintedAtlas.h"
#include "engine/render/gl/ParticleDrawer.h"
#include "engine/render/gl/Shader.h"
#include "engine/render/gl/TextCache.h"
#include "engine/render/gl/UiDrawer.h"
#include "engine/render/gl/WidgetDrawer.h"

namespace eng {

class World;
class MeshRenderer;
class Camera;

struct RendererSettings {
    FontFiles Fonts;
    Vec3 LightDirection{-0.5f, 1.0f, 0.2f};  // towards the key light: above, to the left, a little in front
    Color LightColor{1.0f, 0.95f, 0.88f, 1.0f};
    Color SkyColor{0.62f, 0.68f, 0.82f, 1.0f};     // ambient from above
    Color GroundColor{0.40f, 0.35f, 0.36f, 1.0f};  // ambient from below
    Color ShadowColor{0.16f, 0.14f, 0.32f, 1.0f};
    float ShadowStrength = 0.45f;
    float FogStart = 60.0f, FogEnd = 160.0f;
    // Behind everything when the world has no camera.
    Color DefaultBackground{0.55f, 0.75f, 0.95f, 1.0f};
};

struct FrameStats {
    int Meshes = 0;     // mesh renderers drawn
    int MeshDraws = 0;  // instanced draw calls
    int Triangles = 0;  // in those draws
    int Blobs = 0;
    int Quads = 0;  // 2D quads
    int Labels = 0;
    int LayersDrawn = 0;  // views whose kept picture of static pieces and sky was drawn anew
    int LayersKept = 0;   // views that copied their kept picture instead
};

// A mesh in GL buffers, with its local bounds.
struct GlMesh {
    GLuint Vao = 0, Vbo = 0, Ibo = 0;
    GLsizei IndexCount = 0;
    Vec3 Min{0.0f}, Max{0.0f};
    uint64_t LastUsed = 0;  // frame number
    uint64_t Id = 0;        // never reused, unlike the address
};

// Whether a GL_RENDERER string names a rasteriser that runs on the CPU (llvmpipe, softpipe,
// SwiftShader, Windows' basic render driver...), where every sample of every pixel costs CPU time.
bool IsSoftwareRenderer(const std::string& rendererName);

class GlRenderer {
public:
    // Frames a cached mesh may go undrawn before it is freed (sizes that were only passing through).
    static constexpr uint64_t MESH_KEEP_FRAMES = 600;
    // Frames an opaque piece must look the same before it joins its view's kept picture (static
    // pieces join at once): a piece dragged in fits and starts stays out.
    static constexpr int STILL_FRAMES = 10;

    explicit GlRenderer(RendererSettings settings = {});
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Builds programs, the sprite atlas and the fonts; false with the reason when it cannot draw.
    bool Init(std::string& error);
    bool Ready() const { return _ready; }
    // Frees every GL object; call while the context is still current.
    void Shutdown();

    // One frame into the current framebuffer of width x height pixels.
    void Render(World& world, int width, int height);

    // Multisampling into a frame of the renderer's own, resolved into the window's at the end of each
    // frame; 0 draws straight into the window. Chosen after the context exists, when the driver is
    // known: clamped to what it offers, and 0 (logged) when it cannot make such a frame.
    void SetSamples(int samples);
    int Samples() const { return _samples; }

    // Keeping each view's static pieces (MeshRenderer::Static), the opaque pieces that hold still and
    // the sky as a picture, drawn once and copied into every frame while neither they nor the view
    // change: it spares a CPU rasteriser on few cores shading the trays, the resting blocks and the
    // sky sixty times a second. Off unless turned on; never with multisampling, which draws as
    // before. The frames look as with every piece drawn each frame. Needs a desktop GL window with a
    // depth and a stencil (logged when it has none, and left off).
    void SetKeepStaticLayers(bool keep);
    bool KeepsStaticLayers() const { return _keepLayers; }

    // The frame just drawn (before it is shown): RGBA rows from the top, alpha forced opaque.
    std::vector<uint8_t> ReadPixels(int width, int height) const;
    bool SavePng(const std::string& path, int width, int height, std::string* error = nullptr) const;

    // 2D layers, drawn in order after the built-in ones: scene particles, UI widgets, UI particles.
    void AddUiDrawer(UiDrawer* drawer);
    void RemoveUiDrawer(UiDrawer* drawer);
    WidgetDrawer& Widgets() { return _widgetDrawer; }

    RendererSettings& Settings() { return _settings; }
    Canvas& GetCanvas() { return _canvas; }
    PaintedAtlas& Atlas() { return _atlas; }
    TextCache& Text() { return _text; }
    const FrameStats& Stats() const { return _stats; }
    size_t CachedMeshCount() const { return _meshes.size(); }
    // Whether overlapping shadow blobs are kept from stacking (needs an alpha channel in the frame).
    bool ShadowsUseFrameAlpha() const { return _frameHasAlpha; }
    // "OpenGL 3.3 ..." or "OpenGL ES 3.0 ...", with the driver's renderer name.
    std::string Description() const;
    // The driver's GL_RENDERER string.
    std::string RendererName() const;

private:
    struct Instance {
        float Model[16];
        float Tint[4];
        float Material[4];
        float Normal[9];
    };
    struct Draw {
        const GlMesh* Mesh;
        bool Mirrored;
        bool Transparent;
        bool Static;
        float Depth;
        Instance Data;
    };
    struct BlobVertex {
        float X, Y, Z, LocalX, LocalZ, HalfX, HalfZ, Blur, Strength, Corner;
    };
    // Shape, built size and rounding (quantised), level of detail.
    using MeshKey = std::tuple<int, int, int, int, int, int>;

    // The mesh for a renderer covering about pixelsPerUnit screen pixels per local unit; scale is what
    // the model matrix still has to apply.
    const GlMesh& MeshFor(const MeshRenderer& renderer, float pixelsPerUnit, Vec3& scale);
    void DrawBackground(Color background, Vec2 pixelOffset = Vec2(0.0f));
    // One camera's view of the world, inside its rectangle.
    void DrawView(World& world, const Camera& camera, int width, int height);
    static void SortFrontToBack(std::vector<Draw>& draws, size_t begin, size_t end);
    void DrawMeshes(const std::vector<Draw>& draws, size_t begin, size_t end, const Mat4& viewProj,
                    Vec3 cameraPos);
    void DrawBlobs(const Mat4& viewProj);
    void AddBlob(const MeshRenderer& renderer, const GlMesh& mesh, const Mat4& model);
    void DrawGuiLabels(World& world);
    void EvictMeshes();
    static void FreeMesh(GlMesh& mesh);
    bool BindMultisampleFrame(int width, int height);
    void FreeMultisampleFrame();
    // A single-sampled frame of the renderer's own, with a stencil; its colour is a texture.
    struct Target {
        GLuint Frame = 0, Color = 0, DepthStencil = 0;
        int Width = 0, Height = 0;
    };
    // A view's static and still pieces and sky, as drawn when Key was what they depended on.
    struct StaticLayer {
        // How a piece looked in the view's last frame, and for how many frames before it.
        struct Piece {
            uint64_t MeshId = 0;
            Instance Data{};
            int Frames = 0;
            uint64_t Seen = 0;  // frame number
        };
        std::unordered_map<const MeshRenderer*, Piece> Pieces;
        Target Picture;
        bool Valid = false;
        std::vector<unsigned char> Key;   // of the picture held
        std::vector<unsigned char> Seen;  // in the frame before: a picture is drawn once the view holds still
        uint64_t LastUsed = 0;
    };
    // Makes the target at the given size and binds it; false when the driver cannot make it.
    static bool MakeTarget(Target& target, int width, int height);
    static void FreeTarget(Target& target);
    // Whether kept pictures can be copied into the window with their depth and stencil (checked once).
    bool WindowTakesPictures();
    void FreeLayers();
    // Whether the piece has looked the same for STILL_FRAMES frames of this view, this one included.
    bool HeldStill(StaticLayer& layer, const MeshRenderer& renderer, const Draw& draw) const;
    // Whether the view's kept picture stands for its still surfaces (the first stillSurfaces of
    // _draws), still casters (the first stillCasters of casters) and sky this frame: drawn anew when
    // it must be, and copied into the view's rectangle with its depth and stencil.
    bool UseStaticLayer(StaticLayer& layer, size_t stillSurfaces, const std::vector<Draw>& casters,
                        size_t stillCasters, const Mat4& viewProj, Vec3 cameraPos, Color background,
                        const GLint rect[4], int width, int height);

    RendererSettings _settings;
    bool _ready = false;
    Shader _meshShader, _blobShader, _backgroundShader;
    PaintedAtlas _atlas;
    TextCache _text;
    Canvas _canvas;
    std::map<MeshKey, std::unique_ptr<GlMesh>> _meshes;
    uint64_t _frame = 0;
    GLuint _emptyVao = 0;
    GLuint _instanceVbo = 0;
    GLuint _blobVao = 0, _blobVbo = 0, _blobIbo = 0;
    size_t _blobIboQuads = 0;
    bool _frameHasAlpha = false;
    bool _windowHasAlpha = false;
    int _samples = 0;
    GLuint _msFrame = 0, _msColor = 0, _msDepth = 0;
    int _msWidth = 0, _msHeight = 0;
    bool _msResolved = false;  // a resolve into the window has worked since the frame was made
    bool _keepLayers = false;
    bool _layered = false;      // this frame may use kept pictures
    bool _layerFailed = false;  // the driver would not make or show them: drawn as before
    bool _windowChecked = false, _windowTakes = false;
    bool _pictureShown = false;  // a copy into the window has worked
    bool _upsideDown = false;    // drawing a kept picture, which is held upside down
    std::map<const Camera*, StaticLayer> _layers;
    uint64_t _nextMeshId = 0;
    Vec3 _fogColor{0.0f};
    std::vector<Draw> _draws;
    std::vector<Instance> _instances;
    std::vector<BlobVertex> _blobs;
    ParticleDrawer _sceneParticles{ParticleDrawer::Layer::Scene};
    WidgetDrawer _widgetDrawer;
    ParticleDrawer _uiParticles{ParticleDrawer::Layer::Ui};
    std::vector<UiDrawer*> _uiDrawers;
    FrameStats _stats;
};

}  // namespace eng
