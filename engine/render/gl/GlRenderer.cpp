#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#ifndef __EMSCRIPTEN__
#include <SDL.h>
#include <SDL_image.h>
#endif
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Camera.h"
#include "engine/core/DataFile.h"
#include "engine/core/Gui.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/ShaderSources.h"

namespace eng {
namespace {

// Serves also as the least half-width of a footprint that AddBlob gives a shadow.
constexpr float MIN_SCALE = 1e-4f;     // keeps normal matrices invertible for flattened pieces
constexpr float SHADOW_LIFT = 0.004f;  // blobs float this far above their floor, clear of it
// Cells of the background grid: fine enough for its broad gradient and light patch.
const glm::ivec2 BACKGROUND_GRID{6, 12};

// Sizes and radii in the mesh cache are keyed to a tenth of a millimetre of a unit cell.
int Quantize(float v) {
    // Rounding lets sizes that differ by less than a step share a mesh: 0.5 and 0.50002 both give
    // 5000.
    return static_cast<int>(std::lround(v * 10000.0f));
}

Vec3 ToVec3(Color c) {
    return Vec3(c.r, c.g, c.b);
}

Vec3 Lighten(Vec3 c, float t) {
    return c + (Vec3(1.0f) - c) * t;
}

// Detail follows the size on screen: every vertex costs on software rasterisers, and a curve a few
// pixels across looks round with few steps.
int CornerSegments(float radiusPixels) {
    // The result is part of the mesh key, so a few coarse steps also limit how many versions of
    // one box get built. A rounding of 0.1 at 100 pixels per unit is 10 pixels, hence 2 segments.
    if (radiusPixels < 4.0f) return 0;
    if (radiusPixels < 8.0f) return 1;
    if (radiusPixels < 14.0f) return 2;
    if (radiusPixels < 22.0f) return 3;
    return MeshBuilder::CORNER_SEGMENTS;
}

// Picks the first listed count that is no smaller than the radius in pixels: 10 pixels give 12
// slices, anything above 24 gives 32.
int RoundSlices(float radiusPixels) {
    for (int slices : {8, 12, 16, 24})
        if (radiusPixels <= float(slices)) return slices;
    return 32;
}

// Decides two things: which shapes take their detail from RoundSlices in MeshFor, and which cast a
// blob with fully rounded ends in AddBlob.
bool IsRound(MeshShape shape) {
    return shape == MeshShape::Sphere || shape == MeshShape::Capsule || shape == MeshShape::Cylinder ||
           shape == MeshShape::Cone;
}

}  // namespace

// Looks for known names anywhere in the renderer string, ignoring case. The words in the list must
// be lower case, since the text is lowered before the search. An empty name gives false.
bool IsSoftwareRenderer(const std::string& rendererName) {
    std::string name;
    // tolower is undefined for negative values other than EOF, and plain char may be signed, hence
    // the cast.
    for (char c : rendererName) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* word :
         {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "basic render driver"})
        if (name.find(word) != std::string::npos) return true;
    return false;
}

// The order of this list is the order of painting: later drawers cover earlier ones, and those
// added through AddUiDrawer come after these three.
GlRenderer::GlRenderer(RendererSettings settings) : _settings(std::move(settings)) {
    _uiDrawers = {&_sceneParticles, &_widgetDrawer, &_uiParticles};
}

// After a successful Init this makes GL calls, so the context must still be current here unless
// Shutdown has already run.
GlRenderer::~GlRenderer() {
    Shutdown();
}

bool GlRenderer::Init(std::string& error) {
    GlslDialect dialect = CurrentDialect();
    if (!_meshShader.Build("mesh", shaders::MESH_VERTEX, shaders::MESH_FRAGMENT, dialect) ||
        !_blobShader.Build("shadow", shaders::BLOB_VERTEX, shaders::BLOB_FRAGMENT, dialect) ||
        !_backgroundShader.Build("background", shaders::BACKGROUND_VERTEX, shaders::BACKGROUND_FRAGMENT,
                                 dialect)) {
        error = "Shader build failed: " + (!_meshShader.Valid()   ? _meshShader.Error()
                                           : !_blobShader.Valid() ? _blobShader.Error()
                                                                  : _backgroundShader.Error());
        return false;
    }
    _atlas.Build();
    if (!_text.Init(_settings.Fonts, error)) return false;
    if (!_canvas.Init(_atlas, _text, error)) return false;
    _atlas.ReleasePixels();  // in the canvas's texture now

    glGenVertexArrays(1, &_emptyVao);
    glGenBuffers(1, &_instanceVbo);
    glGenVertexArrays(1, &_blobVao);
    glGenBuffers(1, &_blobVbo);
    glGenBuffers(1, &_blobIbo);
    glBindVertexArray(_blobVao);
    glBindBuffer(GL_ARRAY_BUFFER, _blobVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _blobIbo);
    GLsizei stride = sizeof(BlobVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BlobVertex, X)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BlobVertex, LocalX)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BlobVertex, HalfX)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BlobVertex, Corner)));
    glBindVertexArray(0);

    // The shadow passes keep their working values in the frame's alpha channel.
    GLint alphaBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GlIsDesktop() ? GL_BACK_LEFT : GL_BACK,
                                          GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
    while (glGetError() != GL_NO_ERROR) {
    }
    _windowHasAlpha = _frameHasAlpha = alphaBits > 0;
    if (!_frameHasAlpha) Log::Info("Frame has no alpha channel: shadow blobs may darken where they overlap");
    _layerFailed = _windowChecked = _pictureShown = false;
    _ready = true;
    return true;
}

void GlRenderer::Shutdown() {
    if (!_ready) return;
    for (auto& [key, mesh] : _meshes) FreeMesh(*mesh);
    _meshes.clear();
    glDeleteVertexArrays(1, &_emptyVao);
    glDeleteBuffers(1, &_instanceVbo);
    glDeleteVertexArrays(1, &_blobVao);
    glDeleteBuffers(1, &_blobVbo);
    glDeleteBuffers(1, &_blobIbo);
    _emptyVao = _instanceVbo = _blobVao = _blobVbo = _blobIbo = 0;
    _blobIboQuads = 0;
    FreeMultisampleFrame();
    _samples = 0;
    FreeLayers();
    _canvas.Shutdown();
    _text.Shutdown();
    _meshShader.Release();
    _blobShader.Release();
    _backgroundShader.Release();
    _ready = false;
}

// glGetString returns null on an error, and a std::string must not be built from null, so that
// case becomes an empty name.
std::string GlRenderer::RendererName() const {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer ? renderer : "";
}

std::string GlRenderer::Description() const {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string text = version ? version : "?";
    // ES version strings already begin with "OpenGL ES", while desktop ones begin with the bare
    // number.
    if (GlIsDesktop()) text = "OpenGL " + text;
    text += std::string(" on ") + (renderer ? renderer : "?");
    if (_samples > 1) text += ", " + std::to_string(_samples) + "x multisampling";
    return text;
}

// Clamps the request to what the driver offers, so 16 where the limit is 8 becomes 8. No buffers
// are made here; the next Render creates them through BindMultisampleFrame.
void GlRenderer::SetSamples(int samples) {
    if (!_ready) return;
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    int wanted = std::clamp(samples, 0, std::max(most, 0));
    // One sample per pixel is no multisampling, so it counts as off and frames go straight into
    // the window.
    if (wanted == 1) wanted = 0;
    // BindMultisampleFrame compares only the frame's size, so a frame with the old sample count
    // has to go now or it would be reused.
    if (wanted != _samples) FreeMultisampleFrame();
    _samples = wanted;
}

// On true the multisampled frame is bound at the given size, reused if the size has not changed.
// On false the window is bound and _samples is 0, so later frames do not try again until
// SetSamples is called.
bool GlRenderer::BindMultisampleFrame(int width, int height) {
    if (_msFrame && _msWidth == width && _msHeight == height) {
        glBindFramebuffer(GL_FRAMEBUFFER, _msFrame);
        return true;
    }
    FreeMultisampleFrame();
    glGenFramebuffers(1, &_msFrame);
    glGenRenderbuffers(1, &_msColor);
    glGenRenderbuffers(1, &_msDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, _msColor);
    // RGBA8 gives this frame the alpha channel that the two-pass shadow blending needs, even if
    // the window has none.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, _msDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, _msFrame);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _msColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _msDepth);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // If storage was refused, the attachment stays without an image and the status is incomplete.
    // The status alone therefore decides, and the errors can be dropped.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Multisampling (" + std::to_string(_samples) + "x) is not available here (frame status " +
                   std::to_string(status) + "); drawing without it");
        FreeMultisampleFrame();
        _samples = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    _msWidth = width;
    _msHeight = height;
    return true;
}

// Skips handles that are zero, so it may be called when no frame exists. Clearing _msResolved
// makes Render check the first resolve of the next frame it builds.
void GlRenderer::FreeMultisampleFrame() {
    if (_msFrame) glDeleteFramebuffers(1, &_msFrame);
    if (_msColor) glDeleteRenderbuffers(1, &_msColor);
    if (_msDepth) glDeleteRenderbuffers(1, &_msDepth);
    _msFrame = _msColor = _msDepth = 0;
    _msWidth = _msHeight = 0;
    _msResolved = false;
}

void GlRenderer::SetKeepStaticLayers(bool keep) {
    _keepLayers = keep && _ready && WindowTakesPictures();
    if (!_keepLayers && _ready) FreeLayers();
}

bool GlRenderer::MakeTarget(Target& target, int width, int height) {
    FreeTarget(target);
    glGenFramebuffers(1, &target.Frame);
    glGenTextures(1, &target.Color);
    glGenRenderbuffers(1, &target.DepthStencil);
    glBindTexture(GL_TEXTURE_2D, target.Color);
#ifdef GL_BGRA
    // Stored in the window's own channel order (Mesa picks B8G8R8A8 for this upload format), so the
    // copy into the window can be a plain copy of memory. Desktop GL only, as kept pictures are.
    if (GlIsDesktop())
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                     nullptr);
    else
#endif
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, target.DepthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, target.Frame);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.Color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              target.DepthStencil);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    while (glGetError() != GL_NO_ERROR) {
    }
    if (!complete) {
        FreeTarget(target);
        return false;
    }
    target.Width = width;
    target.Height = height;
    return true;
}

void GlRenderer::FreeTarget(Target& target) {
    if (target.Frame) glDeleteFramebuffers(1, &target.Frame);
    if (target.Color) glDeleteTextures(1, &target.Color);
    if (target.DepthStencil) glDeleteRenderbuffers(1, &target.DepthStencil);
    target = {};
}

void GlRenderer::FreeLayers() {
    for (auto& [camera, layer] : _layers) FreeTarget(layer.Picture);
    _layers.clear();
}

bool GlRenderer::WindowTakesPictures() {
    if (_windowChecked) return _windowTakes;
    _windowChecked = true;
    // Pictures are copied into the window with their depth and stencil, which desktop GL allows
    // into a window of the same depth and stencil sizes; OpenGL ES only in place.
    GLint depthBits = 0, stencilBits = 0;
    if (GlIsDesktop()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                              &depthBits);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL,
                                              GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencilBits);
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    _windowTakes = depthBits == 24 && stencilBits == 8;
    if (!_windowTakes)
        Log::Info(
            std::string("Kept pictures need a desktop GL window with a 24-bit depth and 8-bit stencil (") +
            (GlIsDesktop()
                 ? "this one has " + std::to_string(depthBits) + " and " + std::to_string(stencilBits)
                 : "this is OpenGL ES") +
            "): drawing every piece each frame");
    return _windowTakes;
}

bool GlRenderer::HeldStill(StaticLayer& layer, const MeshRenderer& renderer, const Draw& draw) const {
    StaticLayer::Piece& piece = layer.Pieces[&renderer];
    bool same = piece.Seen + 1 == _frame && piece.MeshId == draw.Mesh->Id &&
                std::memcmp(&piece.Data, &draw.Data, sizeof(Instance)) == 0;
    piece.Frames = same ? piece.Frames + 1 : 0;
    piece.MeshId = draw.Mesh->Id;
    piece.Data = draw.Data;
    piece.Seen = _frame;
    return piece.Frames >= STILL_FRAMES;
}

bool GlRenderer::UseStaticLayer(StaticLayer& layer, size_t stillSurfaces, const std::vector<Draw>& casters,
                                size_t stillCasters, const Mat4& viewProj, Vec3 cameraPos, Color background,
                                const GLint rect[4], int width, int height) {
    // Everything the picture is made of, as bytes: where the view lies, how it looks, the light, and
    // each piece's mesh and placing (surfaces, then casters).
    std::vector<unsigned char> key;
    auto add = [&key](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        key.insert(key.end(), bytes, bytes + size);
    };
    const int screen[2] = {width, height};
    add(rect, 4 * sizeof(GLint));
    add(screen, sizeof(screen));
    add(glm::value_ptr(viewProj), sizeof(float) * 16);
    add(&cameraPos, sizeof(cameraPos));
    add(&background, sizeof(background));
    for (const Color* c : {&_settings.LightColor, &_settings.SkyColor, &_settings.GroundColor})
        add(c, sizeof(Color));
    add(&_settings.LightDirection, sizeof(Vec3));
    add(&_settings.FogStart, sizeof(float));
    add(&_settings.FogEnd, sizeof(float));
    for (size_t i = 0; i < stillSurfaces; ++i) {
        add(&_draws[i].Mesh->Id, sizeof(_draws[i].Mesh->Id));
        add(&_draws[i].Data, sizeof(Instance));
    }
    const size_t count[2] = {stillSurfaces, stillCasters};
    add(count, sizeof(count));
    for (size_t i = 0; i < stillCasters; ++i) {
        add(&casters[i].Mesh->Id, sizeof(casters[i].Mesh->Id));
        add(&casters[i].Data, sizeof(Instance));
    }
    GLint x = rect[0], y = rect[1], w = rect[2], h = rect[3];
    if (layer.Valid && key == layer.Key) {
        layer.Seen = std::move(key);
        ++_stats.LayersKept;
    } else {
        // A view on the move (a resize, a board sliding in) would draw its picture every frame for
        // nothing: the picture waits until a frame finds the view as the one before left it.
        bool still = key == layer.Seen;
        layer.Seen = key;
        layer.Valid = false;
        if (!still) return false;
        if (layer.Picture.Width != w || layer.Picture.Height != h) {
            bool made = MakeTarget(layer.Picture, w, h);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            if (!made) return false;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, layer.Picture.Frame);
        glViewport(0, 0, w, h);
        glScissor(0, 0, w, h);
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        glClearStencil(0);
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        // Drawn upside down: Mesa keeps a window's rows top first and a frame's bottom first, so a
        // copy that turns the picture over is a plain copy of memory, where a straight one is
        // drawn pixel by pixel.
        const Mat4 upsideDown = glm::scale(Mat4(1.0f), Vec3(1.0f, -1.0f, 1.0f)) * viewProj;
        _upsideDown = true;
        // Stencil 1 marks the surfaces the shadow blobs lie on, 2 the pieces that cast them, which
        // are drawn over their blobs; the sky keeps 0.
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        DrawMeshes(_draws, 0, stillSurfaces, upsideDown, cameraPos);
        glStencilFunc(GL_ALWAYS, 2, 0xFF);
        DrawMeshes(casters, 0, stillCasters, upsideDown, cameraPos);
        glDisable(GL_STENCIL_TEST);
        // The sky as the whole screen shows it, seen through this view's rectangle.
        glViewport(-x, y + h - height, width, height);
        DrawBackground(background, Vec2(float(x), float(y + h)));
        _upsideDown = false;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(x, y, w, h);
        layer.Key = std::move(key);
        layer.Valid = true;
        ++_stats.LayersDrawn;
    }
    // Turned back over on the way; a scissor would make it a drawn copy.
    bool first = !_pictureShown;
    if (first)
        while (glGetError() != GL_NO_ERROR) {
        }
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, layer.Picture.Frame);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, w, h, x, y + h, x + w, y,
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    if (first) {
        GLenum error = glGetError();
        _pictureShown = error == GL_NO_ERROR;
        if (!_pictureShown) {
            // This view is drawn as before, and every frame from now on.
            Log::Error("Kept pictures cannot be copied into this window (GL error " + std::to_string(error) +
                       "); drawing every piece each frame");
            _layerFailed = true;
            return false;
        }
    }
    return true;
}

// Ignores null and drawers already listed. The list does not own its drawers: one must be removed
// before it is destroyed, or Render would call a dead object.
void GlRenderer::AddUiDrawer(UiDrawer* drawer) {
    if (drawer && std::find(_uiDrawers.begin(), _uiDrawers.end(), drawer) == _uiDrawers.end())
        _uiDrawers.push_back(drawer);
}

// An unknown drawer is ignored. Must not be called from within DrawUi, because Render is looping
// over this list then and erasing would invalidate its iterators.
void GlRenderer::RemoveUiDrawer(UiDrawer* drawer) {
    _uiDrawers.erase(std::remove(_uiDrawers.begin(), _uiDrawers.end(), drawer), _uiDrawers.end());
}

const GlMesh& GlRenderer::MeshFor(const MeshRenderer& renderer, float pixelsPerUnit, Vec3& scale) {
    // Shapes that stretch cleanly share one unit mesh scaled per piece; rounded boxes and capsules keep
    // their corners round only when built at their own size.
    MeshShape shape = renderer.Shape;
    bool ownSize = shape == MeshShape::RoundedBox || shape == MeshShape::Capsule;
    Vec3 size = glm::max(glm::abs(renderer.Size), Vec3(MIN_SCALE));
    Vec3 buildSize = ownSize ? size : Vec3(1.0f);
    scale = ownSize ? Vec3(1.0f) : size;
    if (shape == MeshShape::Plane) scale.y = 1.0f;
    float rounding = shape == MeshShape::RoundedBox ? renderer.Rounding : 0.0f;
    int detail = 0;
    if (shape == MeshShape::RoundedBox) detail = CornerSegments(rounding * pixelsPerUnit);
    if (IsRound(shape)) detail = RoundSlices(0.5f * std::max(size.x, size.z) * pixelsPerUnit);
    MeshKey key{static_cast<int>(shape), Quantize(buildSize.x), Quantize(buildSize.y),
                Quantize(buildSize.z),   Quantize(rounding),    detail};
    auto it = _meshes.find(key);
    if (it != _meshes.end()) {
        it->second->LastUsed = _frame;
        return *it->second;
    }

    MeshData data;
    switch (shape) {
        case MeshShape::RoundedBox:
            data = MeshBuilder::RoundedBox(buildSize, rounding, detail);
            break;
        case MeshShape::Sphere:
            data = MeshBuilder::Sphere(buildSize, detail, detail / 2);
            break;
        case MeshShape::Capsule:
            data = MeshBuilder::Capsule(buildSize, detail, std::max(2, detail / 4));
            break;
        case MeshShape::Cylinder:
            data = MeshBuilder::Cylinder(buildSize, detail);
            break;
        case MeshShape::Cone:
            data = MeshBuilder::Cone(buildSize, detail);
            break;
        default:
            data = MeshBuilder::ForShape(shape, buildSize, rounding);
            break;
    }
    auto mesh = std::make_unique<GlMesh>();
    mesh->IndexCount = static_cast<GLsizei>(data.Indices.size());
    mesh->LastUsed = _frame;
    mesh->Id = ++_nextMeshId;
    mesh->Min = data.Min;
    mesh->Max = data.Max;
    glGenVertexArrays(1, &mesh->Vao);
    glGenBuffers(1, &mesh->Vbo);
    glGenBuffers(1, &mesh->Ibo);
    glBindVertexArray(mesh->Vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh->Vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.Vertices.size() * sizeof(MeshVertex)), data.Vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, Normal)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->Ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.Indices.size() * sizeof(uint32_t)),
                 data.Indices.data(), GL_STATIC_DRAW);
    // Per-instance attributes: 4 columns of the model matrix, tint, material, 3 of the normal matrix.
    for (GLuint location = 2; location <= 10; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
    const GlMesh& ref = *mesh;
    _meshes.emplace(key, std::move(mesh));
    return ref;
}

// Deletes the GL objects but leaves the handles in the struct, so callers must drop the entry
// straight afterwards.
void GlRenderer::FreeMesh(GlMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.Vao);
    glDeleteBuffers(1, &mesh.Vbo);
    glDeleteBuffers(1, &mesh.Ibo);
}

// Frees meshes that no frame has asked for lately. Must run before Render collects its draws,
// which hold plain pointers to cached meshes.
void GlRenderer::EvictMeshes() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (_frame - it->second->LastUsed > MESH_KEEP_FRAMES) {
            FreeMesh(*it->second);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
}

// Reorders draws[begin, end) and leaves the rest alone. Take mesh A at depths 6 and 9 and mesh B
// at 2 and 7: grouping gives A6 A9 B2 B7, and sorting the runs by nearest gives B2 B7 A6 A9. That
// takes two draw calls, where strict depth order would take four.
void GlRenderer::SortFrontToBack(std::vector<Draw>& draws, size_t begin, size_t end) {
    // Runs of one mesh and handedness become single instanced draws; the runs go nearest first so the
    // depth test spares the shading of what they hide.
    auto first = draws.begin() + std::ptrdiff_t(begin), last = draws.begin() + std::ptrdiff_t(end);
    // The pointer order means nothing by itself; it just brings equal meshes together. Depth comes
    // last, so each run begins with its nearest piece.
    std::sort(first, last, [](const Draw& a, const Draw& b) {
        if (a.Mesh != b.Mesh) return a.Mesh < b.Mesh;
        if (a.Mirrored != b.Mirrored) return a.Mirrored < b.Mirrored;
        return a.Depth < b.Depth;
    });
    struct Run {
        size_t Begin, End;
        float Nearest;
    };
    std::vector<Run> runs;
    for (size_t i = begin; i < end;) {
        size_t j = i + 1;
        while (j < end && draws[j].Mesh == draws[i].Mesh && draws[j].Mirrored == draws[i].Mirrored) ++j;
        // The run is already sorted by depth, so its first entry is the nearest.
        runs.push_back({i, j, draws[i].Depth});
        i = j;
    }
    std::stable_sort(runs.begin(), runs.end(),
                     [](const Run& a, const Run& b) { return a.Nearest < b.Nearest; });
    // Runs move to places other runs still occupy, so they are assembled in a separate vector and
    // copied back.
    std::vector<Draw> ordered;
    ordered.reserve(end - begin);
    for (const Run& run : runs)
        ordered.insert(ordered.end(), draws.begin() + std::ptrdiff_t(run.Begin),
                       draws.begin() + std::ptrdiff_t(run.End));
    std::copy(ordered.begin(), ordered.end(), first);
}

void GlRenderer::DrawBackground(Color background, Vec2 pixelOffset) {
    Vec3 base = ToVec3(background);
    _backgroundShader.Use();
    _backgroundShader.Set("uPixelOffset", pixelOffset);
    _backgroundShader.Set("uFlipY", _upsideDown ? -1.0f : 1.0f);
    _backgroundShader.Set("uTop", Lighten(base, 0.38f));
    _backgroundShader.Set("uBottom", base * 0.86f);
    _backgroundShader.Set("uGlow", Vec3(0.07f, 0.065f, 0.05f));
    // At the far plane, drawn after the opaque pieces: only where nothing covers it.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    _backgroundShader.Set("uGrid", BACKGROUND_GRID);
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, BACKGROUND_GRID.x * BACKGROUND_GRID.y * 6);
    glBindVertexArray(0);
}

// Appends one quad of four vertices for the piece's shadow, or nothing when the shadow would be
// invisible. The footprint comes from the world-space box around the eight transformed corners of
// the mesh bounds.
void GlRenderer::AddBlob(const MeshRenderer& renderer, const GlMesh& mesh, const Mat4& model) {
    Vec3 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose max or min per axis: i = 5 takes max x, min y and max z.
        Vec3 corner((i & 1) ? mesh.Max.x : mesh.Min.x, (i & 2) ? mesh.Max.y : mesh.Min.y,
                    (i & 4) ? mesh.Max.z : mesh.Min.z);
        Vec3 world = Vec3(model * Vec4(corner, 1.0f));
        lo = glm::min(lo, world);
        hi = glm::max(hi, world);
    }
    // Without a given floor the piece counts as resting on its own lowest point, so its lift is 0.
    float floor = renderer.ShadowFloorY.value_or(lo.y);
    float lift = std::max(0.0f, lo.y - floor);
    // The shadow weakens evenly as the piece rises: half strength at a lift of 1.5, gone at 3. A
    // piece that reaches below the floor counts as lift 0.
    float fade = std::clamp(1.0f - lift / 3.0f, 0.0f, 1.0f);
    if (fade <= 0.0f) return;
    float halfX = (hi.x - lo.x) * 0.5f, halfZ = (hi.z - lo.z) * 0.5f;
    // A footprint with almost no width or depth casts no blob.
    if (halfX < MIN_SCALE || halfZ < MIN_SCALE) return;
    float thin = std::min(halfX, halfZ);
    // Wider than the footprint, so the soft edge shows around the piece and not only beside it.
    float spread = 0.05f + 0.1f * thin + 0.2f * lift;
    // With thin = 0.5 a resting piece gets spread 0.1 and blur 0.325; lifted by 1 it gets 0.3 and
    // 0.675, a larger and softer blob.
    float blur = 0.2f + 0.25f * thin + 0.35f * lift;
    // For round shapes the radius equals the smaller half-extent once spread is added below, which
    // gives a circle or a stadium. For the others min() keeps the radius from exceeding that same
    // limit.
    float corner = IsRound(renderer.Shape) ? thin + spread : std::min(thin, renderer.Rounding) + spread;
    halfX += spread;
    halfZ += spread;
    // The key light pushes the blob a little away from itself, more for taller and lifted pieces.
    Vec3 light = glm::normalize(_settings.LightDirection);
    float reach = (hi.y - lo.y) * 0.35f + lift;
    // With light (0.6, 0.8, 0), height 1 and no lift, reach is 0.35 and the shift in x is -0.6 /
    // 0.8 * 0.35 = -0.2625. The floor of 0.2 on light.y stops a low light from throwing the blob
    // far away. LightDirection must not be zero, or normalising it gives no usable vector.
    Vec2 shift = -Vec2(light.x, light.z) / std::max(light.y, 0.2f) * reach;
    Vec2 centre = Vec2(lo.x + hi.x, lo.z + hi.z) * 0.5f + shift;
    float extentX = halfX + blur, extentZ = halfZ + blur;  // where the falloff reaches zero
    float y = floor + SHADOW_LIFT;
    float strength = _settings.ShadowStrength * fade;
    // Goes round the quad corner by corner, as the index pattern 0-1-2, 0-2-3 in DrawBlobs
    // expects.
    const float signs[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (auto& s : signs) {
        float lx = s[0] * extentX, lz = s[1] * extentZ;
        // Besides the world position, each vertex carries its offset from the blob's centre, which
        // is interpolated across the quad. DrawBlobs divides the count by four, so vertices must
        // be added in fours.
        _blobs.push_back({centre.x + lx, y, centre.y + lz, lx, lz, halfX, halfZ, blur, strength, corner});
    }
}

// Draws the blobs collected by AddBlob over the surfaces already in the frame. The casters must
// come afterwards, or blobs would darken them too.
void GlRenderer::DrawBlobs(const Mat4& viewProj) {
    if (_blobs.empty()) return;
    size_t quads = _blobs.size() / 4;
    glBindVertexArray(_blobVao);
    // The index pattern is the same for any blobs, so it is rewritten only when there are more
    // quads than before. Capacity at least doubles: 11 quads after room for 10 make room for 20.
    if (quads > _blobIboQuads) {
        _blobIboQuads = std::max(quads, _blobIboQuads * 2);
        std::vector<uint32_t> indices;
        for (uint32_t q = 0; q < _blobIboQuads; ++q) {
            uint32_t b = q * 4;
            indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        // The vertex array is bound at this point, so the binding lands in _blobVao, where it
        // belongs.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _blobIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, _blobVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_blobs.size() * sizeof(BlobVertex)), _blobs.data(),
                 GL_STREAM_DRAW);

    _blobShader.Use();
    _blobShader.Set("uViewProj", viewProj);
    _blobShader.Set("uShadowColor", ToVec3(_settings.ShadowColor));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Blobs are tested against depth but do not write it, so they hide neither each other nor the
    // pieces drawn later.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the blobs towards the viewer, in addition to SHADOW_LIFT, so they do
    // not flicker against the floor.
    glPolygonOffset(-1.0f, -2.0f);
    glEnable(GL_BLEND);
    GLsizei count = GLsizei(quads * 6);
    if (_frameHasAlpha) {
        // The first pass writes alpha alone and keeps the minimum, so overlapping blobs do not add
        // up: where two would leave 0.7 and 0.8 of the light, 0.7 remains, not 0.56.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        glBlendEquationSeparate(GL_FUNC_ADD, GL_MIN);
        _blobShader.Set("uPass", 0);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glBlendEquation(GL_FUNC_ADD);
        // The second pass uses the stored alpha as the share of the frame's colour to keep and
        // fills the remainder with the blob's colour. The alpha factors replace the stored value
        // with the shader's output.
        glBlendFuncSeparate(GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA, GL_ONE, GL_ZERO);
        _blobShader.Set("uPass", 1);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    } else {
        // Without a frame alpha, plain blending: overlaps simply stack.
        glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        _blobShader.Set("uPass", 2);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    }
    // The offset would otherwise also shift the casters, which are drawn next.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(0);
}

void GlRenderer::DrawMeshes(const std::vector<Draw>& draws, size_t begin, size_t end, const Mat4& viewProj,
                            Vec3 cameraPos) {
    if (begin >= end) return;
    _instances.clear();
    for (size_t i = begin; i < end; ++i) _instances.push_back(draws[i].Data);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_instances.size() * sizeof(Instance)), _instances.data(),
                 GL_STREAM_DRAW);

    _meshShader.Use();
    _meshShader.Set("uViewProj", viewProj);
    _meshShader.Set("uLightDir", glm::normalize(_settings.LightDirection));
    _meshShader.Set("uLightColor", ToVec3(_settings.LightColor));
    _meshShader.Set("uSkyColor", ToVec3(_settings.SkyColor));
    _meshShader.Set("uGroundColor", ToVec3(_settings.GroundColor));
    _meshShader.Set("uCameraPos", cameraPos);
    _meshShader.Set("uFogRange", Vec2(_settings.FogStart, _settings.FogEnd));
    _meshShader.Set("uFogColor", _fogColor);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    bool transparent = draws[begin].Transparent;
    if (transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    glDepthMask(GL_TRUE);

    // Runs of the same mesh and handedness become one instanced draw (transparent ones stay in depth order).
    size_t run = begin;
    while (run < end) {
        size_t next = run + 1;
        while (next < end && draws[next].Mesh == draws[run].Mesh &&
               draws[next].Mirrored == draws[run].Mirrored)
            ++next;
        const GlMesh& mesh = *draws[run].Mesh;
        glBindVertexArray(mesh.Vao);
        glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
        size_t offset = (run - begin) * sizeof(Instance);
        GLsizei stride = sizeof(Instance);
        for (int column = 0; column < 4; ++column)
            glVertexAttribPointer(GLuint(2 + column), 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offset + offsetof(Instance, Model) + column * 16));
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset + offsetof(Instance, Tint)));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset + offsetof(Instance, Material)));
        for (int column = 0; column < 3; ++column)
            glVertexAttribPointer(GLuint(8 + column), 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offset + offsetof(Instance, Normal) + column * 12));
        // A mirroring transform turns the winding inside out.
        glFrontFace(draws[run].Mirrored != _upsideDown ? GL_CW : GL_CCW);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.IndexCount, GL_UNSIGNED_INT, nullptr, GLsizei(next - run));
        ++_stats.MeshDraws;
        _stats.Triangles += int(mesh.IndexCount / 3) * int(next - run);
        run = next;
    }
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

// Collects the labels through a fresh Gui each frame and puts them on the canvas. Must run between
// the canvas's Begin and End.
void GlRenderer::DrawGuiLabels(World& world) {
    Gui gui;
    world.RunGui(gui);
    for (const GuiLabel& label : gui.Labels()) {
        TextStyle style;
        style.Size = label.Style.FontSize;
        style.TextColor = label.Style.TextColor;
        // UpperLeft gives left and top, MiddleCenter gives centre and middle, and other anchors
        // come out centred at the top.
        style.Horizontal = label.Style.Alignment == TextAnchor::UpperLeft ? HAlign::Left : HAlign::Center;
        style.Vertical = label.Style.Alignment == TextAnchor::MiddleCenter ? VAlign::Middle : VAlign::Top;
        _canvas.Text(label.Text, label.Area, style);
        ++_stats.Labels;
    }
}

void GlRenderer::DrawView(World& world, const Camera& camera, int width, int height) {
    // Each view draws inside its own rectangle (GL counts rows from the bottom), over the views before it.
    // The rectangle is in the world's screen pixels, which a drawing buffer may not match one to one.
    Rect r = camera.PixelRect();
    Vec2 screen = world.ScreenSize();
    float sx = screen.x > 0 ? float(width) / screen.x : 1.0f,
          sy = screen.y > 0 ? float(height) / screen.y : 1.0f;
    GLint x = GLint(std::lround(r.x * sx)), y = GLint(std::lround(float(height) - (r.y + r.height) * sy));
    GLsizei w = GLsizei(std::lround((r.x + r.width) * sx)) - x;
    GLsizei h = GLsizei(std::lround(float(height) - r.y * sy)) - y;
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    Color background = camera.Background;
    _fogColor = ToVec3(background);
    Mat4 viewProj = camera.ProjectionMatrix() * camera.ViewMatrix();
    Vec3 cameraPos = camera.GetObject().Position();
    _draws.clear();
    _blobs.clear();
    std::vector<Draw> casters;
    StaticLayer* layer = _layered ? &_layers[&camera] : nullptr;
    if (layer) layer->LastUsed = _frame;
    // Pixels per world unit at one unit of depth, for the level of detail.
    float focal = float(h) * 0.5f / std::tan(glm::radians(camera.FieldOfView) * 0.5f);
    for (MeshRenderer* renderer : world.FindObjectsOfType<MeshRenderer>()) {
        if (!renderer->Enabled() || renderer->Tint.a <= 0.0f || !camera.Shows(renderer->GetObject()))
            continue;
        Mat4 pose = renderer->GetObject().WorldMatrix() * glm::translate(Mat4(1.0f), renderer->Offset) *
                    glm::mat4_cast(renderer->Rotation);
        float depth = std::max(glm::length(Vec3(pose[3]) - cameraPos), camera.Near);
        float objectScale =
            std::max({glm::length(Vec3(pose[0])), glm::length(Vec3(pose[1])), glm::length(Vec3(pose[2]))});
        Vec3 scale;
        const GlMesh& mesh = MeshFor(*renderer, focal / depth * objectScale, scale);
        Mat4 model = pose * glm::scale(Mat4(1.0f), scale);
        Draw draw;
        draw.Mesh = &mesh;
        draw.Mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
        draw.Transparent = renderer->Tint.a < 0.999f;
        Vec3 centre = Vec3(model * Vec4((mesh.Min + mesh.Max) * 0.5f, 1.0f));
        draw.Depth = glm::length(centre - cameraPos);
        std::memcpy(draw.Data.Model, glm::value_ptr(model), sizeof(draw.Data.Model));
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        std::memcpy(draw.Data.Normal, glm::value_ptr(normalMatrix), sizeof(draw.Data.Normal));
        Color t = renderer->Tint;
        draw.Data.Tint[0] = t.r;
        draw.Data.Tint[1] = t.g;
        draw.Data.Tint[2] = t.b;
        draw.Data.Tint[3] = t.a;
        draw.Data.Material[0] = std::clamp(renderer->Shininess, 0.0f, 1.0f);
        draw.Data.Material[1] = std::max(renderer->Emission, 0.0f);
        draw.Data.Material[2] = draw.Data.Material[3] = 0.0f;
        // Still or not is counted for every opaque piece, so one that stops joins the picture
        // STILL_FRAMES later.
        bool still = layer && !draw.Transparent && HeldStill(*layer, *renderer, draw);
        draw.Static = layer && !draw.Transparent && (renderer->Static || still);
        if (renderer->CastShadow) {
            AddBlob(*renderer, mesh, model);
            if (!draw.Transparent) {
                casters.push_back(draw);
                continue;
            }
        }
        _draws.push_back(draw);
        ++_stats.Meshes;
    }
    _stats.Meshes += int(casters.size());
    _stats.Blobs += int(_blobs.size() / 4);
    if (layer) {
        // Pieces gone from the view start afresh if they come back.
        for (auto it = layer->Pieces.begin(); it != layer->Pieces.end();)
            it = it->second.Seen == _frame ? std::next(it) : layer->Pieces.erase(it);
    }
    // Surfaces first (static and still ones, then the others), so the blobs have something to lie
    // on; then the pieces that cast them (still ones first); then the background where nothing was
    // drawn; then see-through pieces from far to near.
    auto isStatic = [](const Draw& d) { return d.Static; };
    auto firstMoving = std::stable_partition(_draws.begin(), _draws.end(), isStatic);
    auto firstTransparent =
        std::stable_partition(firstMoving, _draws.end(), [](const Draw& d) { return !d.Transparent; });
    size_t staticCount = size_t(firstMoving - _draws.begin());
    size_t opaqueCount = size_t(firstTransparent - _draws.begin());
    size_t stillCasters =
        size_t(std::stable_partition(casters.begin(), casters.end(), isStatic) - casters.begin());
    SortFrontToBack(_draws, 0, staticCount);
    SortFrontToBack(_draws, staticCount, opaqueCount);
    SortFrontToBack(casters, 0, stillCasters);
    SortFrontToBack(casters, stillCasters, casters.size());
    std::sort(_draws.begin() + std::ptrdiff_t(opaqueCount), _draws.end(),
              [](const Draw& a, const Draw& b) { return a.Depth > b.Depth; });

    const GLint rect[4] = {x, y, w, h};
    if (layer && UseStaticLayer(*layer, staticCount, casters, stillCasters, viewProj, cameraPos, background,
                                rect, width, height)) {
        // The kept picture brought the sky and the still pieces with their depth, and a stencil that
        // marks surfaces and casters; the other surfaces mark theirs, and the blobs keep to the
        // surfaces, as the sky drawn last would cover them anywhere else and a caster drawn after
        // them covers them where it stands.
        glEnable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        DrawMeshes(_draws, staticCount, opaqueCount, viewProj, cameraPos);
        glStencilFunc(GL_EQUAL, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        DrawBlobs(viewProj);
        glDisable(GL_STENCIL_TEST);
        DrawMeshes(casters, stillCasters, casters.size(), viewProj, cameraPos);
    } else {
        DrawMeshes(_draws, 0, staticCount, viewProj, cameraPos);
        DrawMeshes(_draws, staticCount, opaqueCount, viewProj, cameraPos);
        DrawBlobs(viewProj);
        DrawMeshes(casters, 0, stillCasters, viewProj, cameraPos);
        DrawMeshes(casters, stillCasters, casters.size(), viewProj, cameraPos);
        // The sky runs across the whole screen, so views side by side or stacked show no seam.
        glViewport(0, 0, width, height);
        DrawBackground(background);
        glViewport(x, y, w, h);
    }
    DrawMeshes(_draws, opaqueCount, _draws.size(), viewProj, cameraPos);
}

void GlRenderer::Render(World& world, int width, int height) {
    _stats = {};
    if (!_ready || width <= 0 || height <= 0) return;
    ++_frame;
    if (_frame % 60 == 0) EvictMeshes();
    bool multisampled = _samples > 0 && BindMultisampleFrame(width, height);
    _layered = !multisampled && _keepLayers && !_layerFailed;
    if (!multisampled) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The renderer's own frames always have an alpha channel for the shadow passes.
    _frameHasAlpha = multisampled || _windowHasAlpha;
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    // glClearDepthf is only core from desktop GL 4.1 on.
    if (GlIsDesktop())
        glClearDepth(1.0);
    else
        glClearDepthf(1.0f);
    // The background covers every pixel, so only depth needs clearing, and the stencil with it, which
    // keeps a packed depth and stencil a plain fill.
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    std::vector<Camera*> cameras = world.DrawingCameras();
    if (cameras.empty()) {
        Camera* main = world.MainCamera();
        DrawBackground(main ? main->Background : _settings.DefaultBackground);
    }
    for (Camera* camera : cameras) DrawView(world, *camera, width, height);
    // Pictures of views no longer drawn (a layout that turned, a camera gone) are freed.
    for (auto it = _layers.begin(); it != _layers.end();) {
        if (it->second.LastUsed != _frame) {
            FreeTarget(it->second.Picture);
            it = _layers.erase(it);
        } else {
            ++it;
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);

    _canvas.Begin(Vec2(float(width), float(height)));
    for (UiDrawer* drawer : _uiDrawers) drawer->DrawUi(world, _canvas);
    DrawGuiLabels(world);
    _canvas.End();
    _stats.Quads = _canvas.QuadCount();

    if (multisampled) {
        bool first = !_msResolved;
        if (first)
            while (glGetError() != GL_NO_ERROR) {
            }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _msFrame);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // OpenGL ES resolves only into a window of the very same format; where it will not, the
        // frames go straight into the window from the next one on.
        if (first) {
            GLenum error = glGetError();
            _msResolved = error == GL_NO_ERROR;
            if (!_msResolved) {
                Log::Error("Multisampling (" + std::to_string(_samples) +
                           "x) cannot be shown in this window (GL error " + std::to_string(error) +
                           "); drawing without it");
                FreeMultisampleFrame();
                _samples = 0;
            }
        }
    }
    _text.EndFrame();
}

// Returns the window's back buffer as RGBA rows from the top down, or an empty vector if either
// size is zero or negative. Call it after Render and before the buffers are swapped, as their
// content is undefined after a swap.
std::vector<uint8_t> GlRenderer::ReadPixels(int width, int height) const {
    std::vector<uint8_t> pixels(size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * 4);
    if (pixels.empty()) return pixels;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up; images run top-down.
    size_t row = size_t(width) * 4;
    std::vector<uint8_t> line(row);
    // Swaps rows from both ends towards the middle: with a height of 5, rows 0 and 4 and rows 1
    // and 3 change places and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = &pixels[size_t(y) * row];
        uint8_t* b = &pixels[size_t(height - 1 - y) * row];
        std::memcpy(line.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, line.data(), row);
    }
    // The frame's alpha holds leftovers of the shadow passes, not opacity, so the image is made
    // fully opaque.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

bool GlRenderer::SavePng(const std::string& path, int width, int height, std::string* error) const {
    std::vector<uint8_t> pixels = ReadPixels(width, height);
    if (pixels.empty()) {
        if (error) *error = "nothing to save (empty frame)";
        return false;
    }
#ifdef __EMSCRIPTEN__
    // The browser's screenshots are taken by the page (the canvas), not written to files.
    (void)path;
    if (error) *error = "the browser build writes no files";
    return false;
#else
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        if (error) *error = SDL_GetError();
        return false;
    }
    // Encoded in memory, then written as a fresh file renamed over the old one: a link put under
    // the name (the share picture lives in the data folder) is replaced, never written through.
    std::string png;
    SDL_RWops* out = SDL_AllocRW();
    if (!out) {
        SDL_FreeSurface(surface);
        if (error) *error = SDL_GetError();
        return false;
    }
    out->type = SDL_RWOPS_UNKNOWN;
    out->hidden.unknown.data1 = &png;
    out->size = [](SDL_RWops*) -> Sint64 { return -1; };
    out->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    out->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    out->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(rw->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        return count;
    };
    out->close = [](SDL_RWops* rw) -> int {
        SDL_FreeRW(rw);
        return 0;
    };
    int result = IMG_SavePNG_RW(surface, out, 1);
    SDL_FreeSurface(surface);
    if (result != 0) {
        if (error) *error = std::string("could not write ") + path + ": " + IMG_GetError();
        return false;
    }
    std::string why;
    if (!ReplaceDataFile(path, png, why)) {
        if (error) *error = std::string("could not write ") + path + ": " + why;
        return false;
    }
    return true;
#endif
}

}  // namespace eng
