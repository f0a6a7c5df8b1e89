#include "scenes/BoardContent.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Camera.h"
#include "engine/physics/BoxBody.h"
#include "engine/physics/PickExtent.h"
#include "engine/render/MeshRenderer.h"
#include "game/board/Block.h"
#include "game/board/GameController.h"
#include "game/board/Layers.h"
#include "game/board/Player.h"
#include "game/board/model/BoardGeometry.h"
#include "scenes/FitCameraToBoards.h"
#include "scenes/PetCelebration.h"
#include "scenes/SkinCatalog.h"

namespace game {
namespace {

eng::Color Rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

constexpr float BLOCK_HEIGHT = 0.6f;
constexpr float PET_SCALE = 1.45f;
constexpr float BODY_BOTTOM = -0.3f, BODY_TOP = 0.7f;  // holds the cast's start point strictly inside
constexpr float ACROSS = 1.0f;
constexpr float GOAL_PAD_LIFT = 0.03f;
// The tray's surface under the pieces (its slab is 0.24 thick, centred 0.1 below the pieces' base):
// the pieces' shadows lie on it, not inside it, where only a wide view's depth offset would show them.
constexpr float TRAY_TOP = -0.1f + 0.12f;
constexpr float PET_REACH_TOP = 2.8f;    // the tip of a party hat above the block's base
constexpr float PET_REACH_WIDTH = 1.1f;  // the head with its ears
constexpr float PET_REACH_DEPTH = 0.9f;  // bodies fill their
                                         // cells: every face lies on a grid line

// Bodies are exactly cell-long along the axis, so a neighbour's face is a grid line.
void AddBody(eng::Object& o, eng::Vec3 size, int layer) {
    o.Layer = layer;
    auto* body = o.AddComponent<eng::BoxBody>();
    body->Size = eng::Vec3(size.x, BODY_TOP - BODY_BOTTOM, size.z);
    body->Center = eng::Vec3(0, (BODY_TOP + BODY_BOTTOM) * 0.5f, 0);
    body->IgnoreOwnScale = true;  // the grow-in scales the look, never the grid
}

eng::MeshRenderer* AddLook(eng::Object& o, eng::MeshShape shape, eng::Vec3 size, eng::Color color,
                           float yCentre, float rounding = 0.16f) {
    auto* mesh = o.AddComponent<eng::MeshRenderer>();
    mesh->Shape = shape;
    mesh->Size = size;
    mesh->Offset = eng::Vec3(0, yCentre, 0);
    mesh->Tint = color;
    mesh->Rounding = rounding;
    return mesh;
}

eng::Template PieceTemplate(const char* name, Block::BlockType type, int length, eng::Color color) {
    return {
        name, [=](eng::Object& o) {
            bool alongZ = type == Block::BlockType::V;
            float len = static_cast<float>(length);
            eng::Vec3 size = alongZ ? eng::Vec3(ACROSS, 0, len) : eng::Vec3(len, 0, ACROSS);
            AddBody(o, size, LAYER_BLOCK);
            auto* block = o.AddComponent<Block>();
            block->Type = type;
            block->Width = len;
            block->Mask = PIECE_MASK;
            eng::Vec3 look = alongZ ? eng::Vec3(0.9f, BLOCK_HEIGHT, len - 0.1f)
                                    : eng::Vec3(len - 0.1f, BLOCK_HEIGHT, 0.9f);
            AddLook(o, eng::MeshShape::RoundedBox, look, color, BLOCK_HEIGHT * 0.5f)->ShadowFloorY = TRAY_TOP;
            // A lighter top inlay, so pieces read as chunky toys.
            eng::Object* top = o.CreateChild("Top");
            eng::Vec3 inlay = look * eng::Vec3(1, 0, 1) - eng::Vec3(0.22f, 0, 0.22f) + eng::Vec3(0, 0.05f, 0);
            auto* mesh =
                AddLook(*top, eng::MeshShape::RoundedBox, inlay,
                        eng::Color::Lerp(color, eng::Color::White(), 0.28f), BLOCK_HEIGHT + 0.005f, 0.1f);
            mesh->CastShadow = false;
        }};
}

eng::Template PetTemplate(const char* name, Block::BlockType type, Player::PlayerType side) {
    return {name, [=](eng::Object& o) {
                AddBody(o, eng::Vec3(static_cast<float>(PET_LENGTH), 0, ACROSS), LAYER_BLOCK);
                auto* block = o.AddComponent<Block>();
                block->Type = type;
                block->Width = PET_LENGTH;
                block->Mask = BLOCK_MASK;
                AddLook(o, eng::MeshShape::RoundedBox, {1.9f, BLOCK_HEIGHT, 0.9f}, BoardPalette::PetBlock(),
                        BLOCK_HEIGHT * 0.5f)
                    ->ShadowFloorY = TRAY_TOP;
                // A press on the pet's head, ears or hat picks its block.
                auto* reach = o.AddComponent<eng::PickExtent>();
                reach->Center = eng::Vec3(0, (BODY_TOP + PET_REACH_TOP) * 0.5f, 0);
                reach->Size = eng::Vec3(PET_REACH_WIDTH, PET_REACH_TOP - BODY_TOP, PET_REACH_DEPTH);
                auto* player = o.AddComponent<Player>();
                player->Type = side;
                // The pet rides in the middle of its block; the pivot carries the celebration tweens.
                eng::Object* pivot = o.CreateChild("Pet");
                // Models face -z; the camera looks from +z.
                pivot->SetLocalRotation(glm::angleAxis(glm::radians(180.0f), eng::Vec3(0, 1, 0)));
                for (int id = 0; id < SKIN_COUNT; ++id)
                    player->Model.push_back(BuildPetModel(*pivot, id, PET_SCALE));
                AddPetCelebration(*pivot);
            }};
}

eng::Object* Slab(eng::Object& root, const char* name, eng::Vec3 centre, eng::Vec3 size, eng::Color color,
                  int layer, float height, bool solid) {
    eng::Object* o = root.CreateChild(name);
    o->SetLocalPosition(centre);
    if (solid) AddBody(*o, size, layer);
    auto* mesh = AddLook(*o, eng::MeshShape::RoundedBox, eng::Vec3(size.x, height, size.z), color,
                         height * 0.5f - 0.12f, 0.12f);
    mesh->CastShadow = false;
    mesh->Static = true;
    return o;
}

}  // namespace

eng::Color BoardPalette::ShortBlock() {
    return Rgb(255, 128, 112);
}
eng::Color BoardPalette::LongBlock() {
    return Rgb(84, 178, 196);
}
eng::Color BoardPalette::Obstacle() {
    return Rgb(124, 128, 150);
}
eng::Color BoardPalette::PetBlock() {
    return Rgb(255, 204, 84);
}
eng::Color BoardPalette::Tray() {
    return Rgb(250, 238, 220);
}
eng::Color BoardPalette::Border() {
    return Rgb(186, 140, 112);
}
eng::Color BoardPalette::Goal() {
    return Rgb(120, 222, 140);
}

void SetBlockTemplates(GameController& c) {
    c.PlayerLeft = PetTemplate("PlayerLeft", Block::BlockType::PL, Player::PlayerType::Left);
    c.PlayerRight = PetTemplate("PlayerRight", Block::BlockType::PR, Player::PlayerType::Right);
    c.Block2V = PieceTemplate("Block2V", Block::BlockType::V, SHORT_PIECE_LENGTH, BoardPalette::ShortBlock());
    c.Block2H = PieceTemplate("Block2H", Block::BlockType::H, SHORT_PIECE_LENGTH, BoardPalette::ShortBlock());
    c.Block3V = PieceTemplate("Block3V", Block::BlockType::V, LONG_PIECE_LENGTH, BoardPalette::LongBlock());
    c.Block3H = PieceTemplate("Block3H", Block::BlockType::H, LONG_PIECE_LENGTH, BoardPalette::LongBlock());
    c.BlockX = {"BlockX", [](eng::Object& o) {
                    AddBody(o, eng::Vec3(ACROSS, 0, ACROSS), LAYER_BLOCK);
                    auto* block = o.AddComponent<Block>();
                    block->Type = Block::BlockType::O;
                    block->Width = 1.0f;
                    AddLook(o, eng::MeshShape::RoundedBox, {0.86f, 0.72f, 0.86f}, BoardPalette::Obstacle(),
                            0.36f, 0.28f)
                        ->ShadowFloorY = TRAY_TOP;
                    eng::Object* cap = o.CreateChild("Cap");
                    AddLook(*cap, eng::MeshShape::Sphere, {0.5f, 0.22f, 0.5f},
                            eng::Color::Lerp(BoardPalette::Obstacle(), eng::Color::White(), 0.3f), 0.74f)
                        ->CastShadow = false;
                }};
}

void BuildBoardFrame(eng::Object& root, bool right) {
    const float wall = 0.5f;
    const float minX = BOARD_MIN_X, maxX = BOARD_MAX_X, minZ = BOARD_MIN_Z, maxZ = BOARD_MAX_Z;
    const float exitLow = EXIT_ROW_Z - 0.5f, exitHigh = EXIT_ROW_Z + 0.5f;
    const eng::Color border = BoardPalette::Border();

    // The tray the pieces sit on, slightly below the board's surface.
    Slab(root, "Tray", {(minX + maxX) * 0.5f, -0.1f, (minZ + maxZ) * 0.5f},
         {maxX - minX + 2 * wall, 0, maxZ - minZ + 2 * wall}, BoardPalette::Tray(), LAYER_DEFAULT, 0.24f,
         false);
    // Front and back walls.
    Slab(root, "WallNear", {(minX + maxX) * 0.5f, 0, minZ - wall * 0.5f}, {maxX - minX + 2 * wall, 0, wall},
         border, LAYER_BORDER, 0.5f, true);
    Slab(root, "WallFar", {(minX + maxX) * 0.5f, 0, maxZ + wall * 0.5f}, {maxX - minX + 2 * wall, 0, wall},
         border, LAYER_BORDER, 0.5f, true);
    // The closed side, and the exit side with its opening in the exit row.
    float closedX = right ? maxX + wall * 0.5f : minX - wall * 0.5f;
    float exitX = right ? minX - wall * 0.5f : maxX + wall * 0.5f;
    Slab(root, "WallSide", {closedX, 0, (minZ + maxZ) * 0.5f}, {wall, 0, maxZ - minZ}, border, LAYER_BORDER,
         0.5f, true);
    Slab(root, "WallExitLow", {exitX, 0, (minZ + exitLow) * 0.5f}, {wall, 0, exitLow - minZ}, border,
         LAYER_BORDER, 0.5f, true);
    Slab(root, "WallExitHigh", {exitX, 0, (exitHigh + maxZ) * 0.5f}, {wall, 0, maxZ - exitHigh}, border,
         LAYER_BORDER, 0.5f, true);

    // The goal: one cell outside the opening, a stopper behind it so every cast hits.
    float goalX = right ? RIGHT_GOAL_X : LEFT_GOAL_X;
    float stopperFace = right ? RIGHT_STOPPER_X : LEFT_STOPPER_X;
    float sign = right ? -1.0f : 1.0f;
    // Its top a little above the tray's, so the two never fight over the same depth.
    eng::Object* pad = Slab(root, "GoalPad", {goalX, -0.1f + GOAL_PAD_LIFT, EXIT_ROW_Z}, {1.0f, 0, 1.2f},
                            BoardPalette::Goal(), LAYER_DEFAULT, 0.24f, false);
    pad->GetComponent<eng::MeshRenderer>()->Emission = 0.25f;
    eng::Object* goal = root.CreateChild("Goal");
    goal->Tag = "GoalTrigger";
    goal->Layer = LAYER_GOAL;
    goal->SetLocalPosition({goalX, 0, EXIT_ROW_Z});
    auto* trigger = goal->AddComponent<eng::BoxBody>();
    trigger->IsTrigger = true;
    // Inset from the opening, so only a block that actually enters the goal cell touches it.
    trigger->Size = eng::Vec3(0.8f, BODY_TOP - BODY_BOTTOM, 0.8f);
    trigger->Center = eng::Vec3(0, (BODY_TOP + BODY_BOTTOM) * 0.5f, 0);
    // The gate fills the goal cell for every piece but a pet, whose mask leaves its layer out.
    eng::Object* gate = root.CreateChild("GoalGate");
    gate->SetLocalPosition({goalX, 0, EXIT_ROW_Z});
    AddBody(*gate, eng::Vec3(CELL_SIZE, 0, ACROSS), LAYER_GOAL_GATE);
    Slab(root, "GoalRailLow", {goalX, 0, exitLow - 0.15f}, {1.0f, 0, 0.3f}, border, LAYER_BORDER, 0.4f, true);
    Slab(root, "GoalRailHigh", {goalX, 0, exitHigh + 0.15f}, {1.0f, 0, 0.3f}, border, LAYER_BORDER, 0.4f,
         true);
    eng::Object* stopper = Slab(root, "Stopper", {stopperFace + sign * 0.25f, 0, EXIT_ROW_Z}, {0.5f, 0, 1.6f},
                                border, LAYER_BORDER, 0.5f, true);
    (void)stopper;
    // An arrow lying on the goal pad, pointing out of the board: the cone is laid flat (its point
    // toward +z), then turned about the vertical to point along the exit.
    eng::Object* arrow = root.CreateChild("GoalArrow");
    arrow->SetLocalPosition({goalX, 0.02f + GOAL_PAD_LIFT + 0.04f, EXIT_ROW_Z});
    auto* mesh = arrow->AddComponent<eng::MeshRenderer>();
    mesh->Shape = eng::MeshShape::Cone;
    mesh->Size = {0.6f, 0.6f, 0.06f};
    mesh->Rotation = glm::angleAxis(glm::radians(90.0f * sign), eng::Vec3(0, 1, 0)) *
                     glm::angleAxis(glm::radians(90.0f), eng::Vec3(1, 0, 0));
    mesh->Tint = eng::Color::White();
    mesh->Emission = 0.4f;
    mesh->CastShadow = false;
    mesh->Static = true;
}

eng::Object* BuildMainCamera(eng::World& world) {
    eng::Object* object = world.CreateObject("Main Camera");
    object->Tag = "MainCamera";
    // Board content spans x 3..22.5 (the right pet lands beyond its board's exit) and z -1..6 in
    // world units; the camera looks at its centre from 20 units away.
    const eng::Vec3 centre(12.75f, 0.0f, 2.5f);
    const float pitch = glm::radians(62.0f);
    const float distance = 20.0f;
    // From the +z side, so screen right is world +x: the left board's exit shows on its right.
    object->SetLocalPosition(centre + eng::Vec3(0, std::sin(pitch) * distance, std::cos(pitch) * distance));
    auto* camera = object->AddComponent<eng::Camera>();
    camera->LookAt(centre);
    object->AddComponent<FitCameraToBoards>()->Depth = distance;
    return object;
}

eng::Camera* BuildLowerCamera(eng::World& world) {
    eng::Object* object = world.CreateObject("Lower Camera");
    auto* camera = object->AddComponent<eng::Camera>();
    camera->Main = false;
    camera->Order = 1;
    camera->SetEnabled(false);
    return camera;
}

}  // namespace game
