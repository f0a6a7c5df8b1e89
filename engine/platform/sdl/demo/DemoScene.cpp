/*
 * Builds a fixed scene that shows meshes, blob shadows, particles, sprites and text together.
 * RegisterDemoScene hands BuildDemoScene to the world under SCENE_NAME; when it runs, it creates
 * the camera, two boards with blocks and figures, a spinning token, a heart emitter and then the
 * UI. The 3D pieces are made through AddMesh, and callers adjust the renderer it returns. Cells
 * are one unit apart and heights build up from TILE_TOP, which is half the tile thickness of 0.24,
 * so the two have to change together.
 */
#include "engine/platform/sdl/demo/DemoScene.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/Gui.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/fx/ParticlePresets.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"

namespace eng::demo {
namespace {

constexpr float TILE_TOP = 0.12f;  // the tiles' upper face, where blocks rest and blobs lie

// The frame time in the corner, smoothed, as dark blue text two hundredths of the screen high.
class FrameTimeOverlay : public Component {
public:
    // Moves a tenth of the way to the newest frame time, so one slow frame barely shows. Starting
    // from zero, it takes about 22 steady frames to reach 90% of the true value. Unscaled time
    // keeps the reading independent of the game's time scale.
    void Update() override { _smoothed += (GetWorld().UnscaledDeltaTime() - _smoothed) * 0.1f; }
    void OnGUI(Gui& gui) override {
        Vec2 screen = GetWorld().ScreenSize();
        // Multiplies before dividing to keep precision in integers: a height of 960 gives 1920 /
        // 100 = 19.
        int size = static_cast<int>(screen.y) * 2 / 100;
        GuiStyle style;
        style.FontSize = size;
        style.TextColor = {0.0f, 0.0f, 0.5f, 1.0f};
        char text[64];
        // The floor avoids dividing by zero while nothing has been measured yet; the text then
        // reads 0.1 ms (10000 fps).
        float seconds = std::max(_smoothed, 1e-4f);
        std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", seconds * 1000.0f, 1.0f / seconds);
        gui.Label({0, 0, screen.x, float(size)}, text, style);
    }

private:
    float _smoothed = 0.0f;
};

// Turns its object slowly about y, so a still picture shows the light moving over a surface.
class Spinner : public Component {
public:
    float DegreesPerSecond = 40.0f;
    void Update() override {
        // The angle is accumulated here and the whole local rotation replaced from it, so any
        // other rotation set on this object is lost. At 40 degrees per second of game time a full
        // turn takes 9 seconds.
        _angle += DegreesPerSecond * GetWorld().DeltaTime();
        GetObject().SetLocalRotation(glm::angleAxis(glm::radians(_angle), Vec3(0, 1, 0)));
    }

private:
    float _angle = 0.0f;
};

// The position is relative to the parent, while the shadow floor is the tile top whatever the
// parent is. Rounding, shininess and shadow casting keep their defaults unless the caller sets
// them on the returned renderer.
MeshRenderer* AddMesh(World& world, Object* parent, const std::string& name, MeshShape shape, Vec3 position,
                      Vec3 size, Color tint) {
    Object* object = world.CreateObject(name, parent);
    object->SetLocalPosition(position);
    auto* mesh = object->AddComponent<MeshRenderer>();
    mesh->Shape = shape;
    mesh->Size = size;
    mesh->Tint = tint;
    mesh->ShadowFloorY = TILE_TOP;
    return mesh;
}

// x0 is the centre of the first column, so the six columns run from x0 to x0 + 5 and the base is
// centred at x0 + 2.5. The base's top is at -0.42 + 0.3 = -0.12, exactly where the tiles'
// undersides lie.
void BuildBoard(World& world, Object* root, float x0, Color tileA, Color tileB) {
    // The base under the tiles receives the blobs and casts none itself.
    MeshRenderer* base = AddMesh(world, root, "Base", MeshShape::RoundedBox, {x0 + 2.5f, -0.42f, 2.5f},
                                 {6.7f, 0.6f, 6.7f}, {0.97f, 0.93f, 0.86f, 1});
    base->Rounding = 0.3f;
    base->CastShadow = false;
    for (int z = 0; z < 6; ++z) {
        for (int x = 0; x < 6; ++x) {
            // Tiles are 0.94 wide on a spacing of 1, which leaves a seam of 0.06. Corner (0, 0)
            // has an even sum and gets tileB.
            MeshRenderer* tile =
                AddMesh(world, root, "Tile", MeshShape::RoundedBox, {x0 + float(x), 0.0f, float(z)},
                        {0.94f, 0.24f, 0.94f}, (x + z) % 2 ? tileA : tileB);
            tile->Rounding = 0.1f;
            tile->CastShadow = false;
            tile->Shininess = 0.15f;
        }
    }
}

// The point given is where the figure stands, and the parts are placed upward from it. The parent
// object is returned so that more can be attached, as the hearts are.
Object* AddFigure(World& world, Object* root, Vec3 at, Color body) {
    Object* figure = world.CreateObject("Figure", root);
    figure->SetLocalPosition(at);
    MeshRenderer* torso =
        AddMesh(world, figure, "Body", MeshShape::Capsule, {0, 0.45f, 0}, {0.55f, 0.8f, 0.55f}, body);
    torso->Shininess = 0.5f;
    MeshRenderer* head =
        AddMesh(world, figure, "Head", MeshShape::Sphere, {0, 1.0f, 0}, {0.5f, 0.48f, 0.5f}, body);
    head->Shininess = 0.5f;
    // One ear and one eye per side. The eyes sit closer in, at 0.14 * 0.7 = 0.098, and forward on
    // +z, the side the camera looks from. These small parts cast no shadow, which leaves the blob
    // to the body and head.
    for (float side : {-0.14f, 0.14f}) {
        MeshRenderer* ear =
            AddMesh(world, figure, "Ear", MeshShape::Cone, {side, 1.3f, 0}, {0.16f, 0.22f, 0.16f}, body);
        ear->CastShadow = false;
        MeshRenderer* eye = AddMesh(world, figure, "Eye", MeshShape::Sphere, {side * 0.7f, 1.04f, 0.22f},
                                    {0.08f, 0.1f, 0.06f}, {0.12f, 0.1f, 0.14f, 1});
        eye->CastShadow = false;
        eye->Shininess = 0.9f;
    }
    return figure;
}

void BuildUi(World& world) {
    Object* root = world.CreateObject("UI");
    root->AddComponent<UIRoot>();
    // Parents the new object to the UI root, so the position is in root units with y growing
    // upward: 560 is near the top and -540 near the bottom.
    auto sprite = [&](const std::string& name, const std::string& spriteName, Vec2 at, Vec2 size, Color tint,
                      int depth, bool sliced) {
        Object* o = world.CreateObject(name, root);
        o->SetLocalPosition(Vec3(at, 0.0f));
        auto* s = o->AddComponent<UISprite>();
        s->SpriteName = spriteName;
        s->Type = sliced ? SpriteType::Sliced : SpriteType::Simple;
        s->Width = size.x;
        s->Height = size.y;
        s->Tint = tint;
        s->Depth = depth;
        return o;
    };
    // The object is named after its text and starts at its parent's origin; callers that need an
    // offset set it on the returned object. Depth 5 is higher than the 1 and 2 given to the
    // sprites.
    auto label = [&](Object* parent, const std::string& text, int fontSize, Color tint, const char* font,
                     Vec2 size) {
        Object* o = world.CreateObject(text, parent);
        auto* l = o->AddComponent<UILabel>();
        l->Text = text;
        l->FontSize = fontSize;
        l->Tint = tint;
        l->Font = font;
        l->Width = size.x;
        l->Height = size.y;
        l->Depth = 5;
        return o;
    };
    Color ink{0.30f, 0.27f, 0.42f, 1};
    Object* caption = sprite("Caption", "Pill", {0, 560}, {300, 84}, {1, 1, 1, 0.92f}, 1, true);
    label(caption, "Demo", 44, ink, "DejaVuSans-Bold", {300, 84});
    Object* counter = sprite("Counter", "Pill", {250, 560}, {190, 70}, {1, 1, 1, 0.92f}, 1, true);
    Object* star = sprite("Star", "Star", {-60, 0}, {54, 54}, {1.0f, 0.8f, 0.3f, 1}, 2, false);
    // The sprite helper parents to the root, so the star is moved under the counter afterwards;
    // its {-60, 0} is meant as an offset from the counter, left of the number at 25.
    star->SetParent(counter, false);
    label(counter, "1250", 36, ink, "DejaVuSans-Bold", {100, 70})->SetLocalPosition({25, 0, 0});
    Object* home = sprite("Home", "Circle", {-300, 560}, {96, 96}, {1, 1, 1, 0.92f}, 1, false);
    label(home, "home", 46, ink, UILabel::ICON_FONT, {96, 96});

    // A row of round buttons along the bottom, each a coloured face with an icon.
    const char* icons[] = {"undo", "reset", "film"};
    Color faces[] = {{1.0f, 0.72f, 0.36f, 1}, {0.45f, 0.78f, 0.98f, 1}, {0.55f, 0.86f, 0.5f, 1}};
    // The count has to match both arrays. Centres fall at -200, 0 and 200, so buttons 150 wide
    // stand 50 apart.
    for (int i = 0; i < 3; ++i) {
        Object* button =
            sprite(icons[i], "Button", {-200.0f + 200.0f * float(i), -540}, {150, 150}, faces[i], 1, true);
        label(button, icons[i], 64, Color::White(), UILabel::ICON_FONT, {150, 140})
            ->SetLocalPosition({0, 6, 0});
    }
    Object* tip = sprite("Tip", "Panel", {0, -390}, {520, 96}, {1, 1, 1, 0.9f}, 1, true);
    label(tip, "Meshes, shadows, sprites and text", 28, ink, UILabel::DEFAULT_FONT, {520, 96});
}

}  // namespace

void BuildDemoScene(World& world) {
    Object* cameraObject = world.CreateObject("Main Camera");
    // x = 11.5 is midway between the boards, whose columns run from 5 to 10 and from 13 to 18. The
    // target below shares this x, so the view is not turned sideways; it looks down at about 56
    // degrees.
    cameraObject->SetLocalPosition({11.5f, 31.0f, 24.5f});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->FieldOfView = 40.0f;
    camera->Background = {0.64f, 0.74f, 0.93f, 1};
    camera->LookAt({11.5f, 0.0f, 3.4f});
    cameraObject->AddComponent<FrameTimeOverlay>();

    Object* boards = world.CreateObject("Boards");
    BuildBoard(world, boards, 5.0f, {0.93f, 0.89f, 0.98f, 1}, {0.86f, 0.83f, 0.95f, 1});
    BuildBoard(world, boards, 13.0f, {0.88f, 0.96f, 0.92f, 1}, {0.80f, 0.91f, 0.86f, 1});

    // Blocks: two and three cells long, along x and along z, and one obstacle per board.
    struct BlockPlan {
        Vec3 At;
        Vec3 Size;
        Color Tint;
    };
    // y is a block's centre height when it rests on the tiles: 0.12 + 0.31 = 0.43.
    const float h = 0.62f, y = TILE_TOP + h * 0.5f;
    // A block n cells long measures n - 0.14, leaving 0.07 free at each end. Two-cell blocks are
    // centred between cells: x = 6.5 with length 1.86 covers cells 6 and 7. Three-cell blocks are
    // centred on a cell: z = 3 covers 2, 3 and 4.
    const BlockPlan blocks[] = {
        {{6.5f, y, 1}, {1.86f, h, 0.86f}, {1.0f, 0.62f, 0.42f, 1}},
        {{9, y, 3.0f}, {0.86f, h, 2.86f}, {0.47f, 0.7f, 0.98f, 1}},
        {{6, y, 4.5f}, {0.86f, h, 1.86f}, {0.98f, 0.82f, 0.36f, 1}},
        {{14, y, 0}, {2.86f, h, 0.86f}, {0.62f, 0.85f, 0.45f, 1}},
        {{17, y, 3.5f}, {0.86f, h, 1.86f}, {0.95f, 0.5f, 0.62f, 1}},
        {{14.5f, y, 5}, {1.86f, h, 0.86f}, {0.68f, 0.58f, 0.95f, 1}},
    };
    for (const BlockPlan& b : blocks) {
        MeshRenderer* block = AddMesh(world, boards, "Block", MeshShape::RoundedBox, b.At, b.Size, b.Tint);
        block->Rounding = 0.2f;
        block->Shininess = 0.35f;
    }
    // The points are on the cell centres; adding half the cylinder's height of 0.7 to the tile top
    // stands it on the tile.
    for (Vec3 at : {Vec3(8, 0, 0), Vec3(16, 0, 2)}) {
        MeshRenderer* rock =
            AddMesh(world, boards, "Obstacle", MeshShape::Cylinder, at + Vec3(0, TILE_TOP + 0.35f, 0),
                    {0.8f, 0.7f, 0.8f}, {0.62f, 0.6f, 0.68f, 1});
        rock->Shininess = 0.1f;
    }
    // Figures standing on their blocks in the exit rows.
    MeshRenderer* leftBlock = AddMesh(world, boards, "StandBlock", MeshShape::RoundedBox, {7.5f, y, 2},
                                      {1.86f, h, 0.86f}, {0.98f, 0.95f, 0.9f, 1});
    leftBlock->Rounding = 0.2f;
    MeshRenderer* rightBlock = AddMesh(world, boards, "StandBlock", MeshShape::RoundedBox, {15.5f, y, 4},
                                       {1.86f, h, 0.86f}, {0.98f, 0.95f, 0.9f, 1});
    rightBlock->Rounding = 0.2f;
    // TILE_TOP + h = 0.74 is the top of the block, so the figure stands on it. This one is kept
    // because the hearts are parented to it.
    Object* leftFigure = AddFigure(world, boards, {7.5f, TILE_TOP + h, 2}, {1.0f, 0.78f, 0.5f, 1});
    AddFigure(world, boards, {15.5f, TILE_TOP + h, 4}, {0.75f, 0.75f, 0.82f, 1});

    // A gold token turning above an empty cell; its blob shows a lifted piece.
    Object* token = world.CreateObject("Token", boards);
    token->SetLocalPosition({13.0f, 1.4f, 2.5f});
    token->AddComponent<Spinner>();
    MeshRenderer* face = AddMesh(world, token, "Face", MeshShape::Cylinder, {0, 0, 0}, {0.8f, 0.14f, 0.8f},
                                 {1.0f, 0.8f, 0.3f, 1});
    // The tilt is on the mesh and not on the token object, whose rotation Spinner overwrites at
    // each update.
    face->Rotation = glm::angleAxis(glm::radians(70.0f), Vec3(1, 0, 0));
    face->Shininess = 0.85f;
    face->Emission = 0.1f;

    Object* hearts = world.CreateObject("Hearts", leftFigure);
    // Relative to the figure, so the emitter is at 0.74 + 1.4 = 2.14 above the board's origin,
    // about level with the ear tips.
    hearts->SetLocalPosition({0, 1.4f, 0});
    auto* particles = hearts->AddComponent<ParticleSystem>();
    MakeHearts(*particles, 1.0f);
    // Set after MakeHearts, so these values hold whatever the preset chose.
    particles->Looping = true;
    particles->Seed = 7;

    BuildUi(world);
}

void RegisterDemoScene(World& world) {
    // Has to run before LoadScene is called with SCENE_NAME, as the demo's main does.
    world.RegisterScene(SCENE_NAME, BuildDemoScene);
}

}  // namespace eng::demo
