#pragma once
// A hidden window with a GL context on SDL's offscreen driver (a real context without any display),
// for tests that draw. Tests skip cleanly when no context can be made.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/GlRenderer.h"

namespace rendertest {

// Puts an environment variable back as it was when the test ends.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old, _had = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (_had)
            setenv(_name.c_str(), _old.c_str(), 1);
        else
            unsetenv(_name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string _name, _old;
    bool _had = false;
};

struct Rgba {
    uint8_t R, G, B, A;
    int Brightness() const { return R + G + B; }
};

// A camera straight above the origin looking down, with +x to the right and +z down the screen.
inline eng::Camera* TopCamera(eng::World& world, float height = 10.0f) {
    eng::Object* o = world.CreateObject("Camera");
    o->SetLocalPosition({0, height, 0.001f});
    auto* camera = o->AddComponent<eng::Camera>();
    camera->LookAt({0, 0, 0}, {0, 0, -1});
    camera->Background = {0.6f, 0.7f, 0.9f, 1};
    return camera;
}

// A piece of its own object at a world point.
inline eng::MeshRenderer* Piece(eng::World& world, eng::MeshShape shape, eng::Vec3 at, eng::Vec3 size,
                                eng::Color tint) {
    eng::Object* o = world.CreateObject("Piece");
    o->SetLocalPosition(at);
    auto* mesh = o->AddComponent<eng::MeshRenderer>();
    mesh->Shape = shape;
    mesh->Size = size;
    mesh->Tint = tint;
    return mesh;
}

// A frame read back from the renderer, top row first.
struct Frame {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Pixels;
    Rgba At(int x, int y) const {
        if (x < 0 || y < 0 || x >= Width || y >= Height) {
            ADD_FAILURE() << "pixel " << x << "," << y << " is off the " << Width << "x" << Height
                          << " frame";
            return {0, 0, 0, 0};
        }
        const uint8_t* p = &Pixels[(size_t(y) * size_t(Width) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // Pixels whose colour differs from the other frame's by more than the tolerance in any channel.
    int Differences(const Frame& other, int tolerance = 2) const {
        int count = 0;
        for (size_t i = 0; i < Pixels.size(); i += 4)
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(Pixels[i + c]) - int(other.Pixels[i + c])) > tolerance) {
                    ++count;
                    break;
                }
        return count;
    }
    long long TotalBrightness() const {
        long long sum = 0;
        for (size_t i = 0; i < Pixels.size(); i += 4) sum += Pixels[i] + Pixels[i + 1] + Pixels[i + 2];
        return sum;
    }
};

class GlTest : public ::testing::Test {
protected:
    static eng::SdlPlatformOptions HiddenOptions(bool gles = false) {
        eng::SdlPlatformOptions options;
        options.Hidden = true;
        options.Vsync = false;
        options.FixedStep = true;
        options.Samples = 0;  // exact pixels for comparisons
        options.Gles = gles;
        options.OpenUrls = false;
        options.DataFolder = ::testing::TempDir() + "render_tests_data";
        return options;
    }

    void SetUp() override {
        // Tests never open a window anyone sees, whatever display the machine has.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    }

    // Opens the window; false (after GTEST_SKIP) when this machine cannot make a GL context.
    bool Open(eng::SdlPlatformOptions options = HiddenOptions()) {
        _platform = std::make_unique<eng::SdlPlatform>(options);
        std::string error;
        if (!_platform->Init(error)) {
            _platform.reset();
            return false;
        }
        if (!_platform->HasGl()) return false;
        _world = std::make_unique<eng::World>(_platform.get());
        _world->SetScreenSize(_platform->DrawableSize());
        return true;
    }

    void TearDown() override {
        _world.reset();
        _platform.reset();
    }

    eng::World& World() { return *_world; }
    eng::SdlPlatform& Platform() { return *_platform; }
    eng::GlRenderer& Renderer() { return *_platform->Renderer(); }

    Frame Draw() {
        eng::Vec2 size = _platform->DrawableSize();
        Frame frame;
        frame.Width = int(size.x);
        frame.Height = int(size.y);
        Renderer().Render(*_world, frame.Width, frame.Height);
        frame.Pixels = Renderer().ReadPixels(frame.Width, frame.Height);
        return frame;
    }

    std::unique_ptr<eng::SdlPlatform> _platform;
    std::unique_ptr<eng::World> _world;
};

#define SKIP_WITHOUT_GL(...)                                                          \
    do {                                                                              \
        if (!Open(__VA_ARGS__)) GTEST_SKIP() << "no OpenGL context can be made here"; \
    } while (0)

}  // namespace rendertest
