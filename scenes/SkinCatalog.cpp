/*
 * Holds the table of pet appearances and turns one row of it into a 3D model made of simple tinted
 * shapes. BuildPetModel looks its row up through Skins() and adds every piece with Part under a
 * single model node, so moving, scaling or hiding that node carries the whole pet. The row's
 * colours tint the pieces, while its ear style and flags decide which pieces exist. The front is
 * towards -z, so pieces meant to show on the face have the lower z.
 */
#include "scenes/SkinCatalog.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/render/MeshRenderer.h"

namespace game {
namespace {

eng::Color Rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

// The renderer is returned so that a caller can turn the mesh through its Rotation, leaving the
// child object itself unrotated. Size is therefore measured along the shape's own axes, before
// that turn.
eng::MeshRenderer* Part(eng::Object& model, const char* name, eng::MeshShape shape, eng::Vec3 at,
                        eng::Vec3 size, eng::Color color, float shininess = 0.35f) {
    eng::Object* part = model.CreateChild(name);
    part->SetLocalPosition(at);
    auto* mesh = part->AddComponent<eng::MeshRenderer>();
    mesh->Shape = shape;
    mesh->Size = size;
    mesh->Tint = color;
    mesh->Shininess = shininess;
    mesh->CastShadow = false;
    return mesh;
}

// The X turn acts on the shape first and the Z turn second. A positive Z angle leans an upright
// tip towards -x, a negative one towards +x.
eng::Quat Tilt(float degreesZ, float degreesX = 0.0f) {
    return glm::angleAxis(glm::radians(degreesZ), eng::Vec3(0, 0, 1)) *
           glm::angleAxis(glm::radians(degreesX), eng::Vec3(1, 0, 0));
}

}  // namespace

// A row's position is the skin id, so reordering rows changes which pet an id shows. Each row's
// five flags run Hat, Spots, Beak, Snout, EyePatches. Too many rows fail to compile, but too few
// leave filler rows with a null Name.
const std::array<SkinLook, SKIN_COUNT>& Skins() {
    static const std::array<SkinLook, SKIN_COUNT> skins = {{
        {"Ginger", Rgb(255, 168, 76), Rgb(255, 232, 200), Rgb(240, 140, 60), EarStyle::Pointy, false, false,
         false, false, false},
        {"Snowball", Rgb(250, 250, 252), Rgb(255, 214, 226), Rgb(255, 190, 210), EarStyle::Long, false, false,
         false, false, false},
        {"Cocoa", Rgb(170, 112, 76), Rgb(232, 196, 160), Rgb(140, 90, 60), EarStyle::Round, false, false,
         false, false, false},
        {"Bamboo", Rgb(252, 252, 252), Rgb(252, 252, 252), Rgb(50, 50, 60), EarStyle::Round, false, false,
         false, false, true},
        {"Lily", Rgb(130, 208, 110), Rgb(220, 245, 190), Rgb(110, 190, 95), EarStyle::None, false, true,
         false, false, false},
        {"Ember", Rgb(238, 104, 56), Rgb(255, 246, 236), Rgb(60, 40, 36), EarStyle::Pointy, false, false,
         false, false, false},
        {"Rosie", Rgb(255, 170, 190), Rgb(255, 210, 220), Rgb(245, 140, 165), EarStyle::Pointy, false, false,
         false, true, false},
        {"Pip", Rgb(58, 64, 86), Rgb(250, 250, 250), Rgb(58, 64, 86), EarStyle::None, false, false, true,
         false, false},
        {"Party", Rgb(176, 140, 240), Rgb(235, 222, 255), Rgb(150, 110, 220), EarStyle::Pointy, true, true,
         false, false, false},
    }};
    return skins;
}

// The id must lie in 0..SKIN_COUNT - 1, as the table lookup does no range check.
eng::Object* BuildPetModel(eng::Object& parent, int id, float scale) {
    const SkinLook& look = Skins()[static_cast<size_t>(id)];
    eng::Object* model = parent.CreateChild("Model_" + std::to_string(id));
    model->SetLocalScale(eng::Vec3(scale));
    const float feet = 0.6f;  // the parts stand on the block's top; scaling keeps them standing there
    // At scale 0.5 the node rises by 0.3 and the feet's height shrinks from 0.6 to 0.3, which puts
    // them back at 0.6.
    model->SetLocalPosition(eng::Vec3(0, feet * (1.0f - scale), 0));
    const eng::Color dark = Rgb(40, 34, 44);
    const eng::Color white = Rgb(255, 255, 255);
    // Has to stay equal to `feet`, because the offset above keeps only that one height fixed under
    // scaling.
    const float base = 0.6f;  // top of the block the pet stands on

    Part(*model, "Body", eng::MeshShape::Sphere, {0, base + 0.32f, 0.05f}, {0.74f, 0.62f, 0.66f}, look.Body);
    Part(*model, "Belly", eng::MeshShape::Sphere, {0, base + 0.30f, -0.2f}, {0.48f, 0.42f, 0.3f}, look.Belly);
    Part(*model, "Head", eng::MeshShape::Sphere, {0, base + 0.82f, -0.05f}, {0.74f, 0.66f, 0.66f}, look.Body);
    // Feet peeking out at the front.
    for (float side : {-1.0f, 1.0f})
        Part(*model, "Foot", eng::MeshShape::Sphere, {side * 0.2f, base + 0.06f, -0.2f}, {0.2f, 0.12f, 0.24f},
             look.Belly);

    // Face: eyes with a highlight, cheeks.
    for (float side : {-1.0f, 1.0f}) {
        // Patch, eye and glint are stacked towards -z, their fronts at -0.35, -0.38 and -0.39, so
        // each shows over the one before.
        if (look.EyePatches)
            Part(*model, "Patch", eng::MeshShape::Sphere, {side * 0.15f, base + 0.88f, -0.3f},
                 {0.2f, 0.24f, 0.1f}, dark);
        // On a dark patch a dark eye would vanish, hence the white one.
        Part(*model, "Eye", eng::MeshShape::Sphere, {side * 0.14f, base + 0.9f, -0.34f},
             {0.12f, 0.14f, 0.08f}, look.EyePatches ? white : dark, 0.9f);
        // The 0.025 shift is not mirrored by `side`, so both highlights fall on the same side of
        // their eyes.
        Part(*model, "Glint", eng::MeshShape::Sphere, {side * 0.14f + 0.025f, base + 0.93f, -0.38f},
             {0.04f, 0.04f, 0.02f}, white, 1.0f);
        Part(*model, "Cheek", eng::MeshShape::Sphere, {side * 0.25f, base + 0.76f, -0.3f},
             {0.12f, 0.07f, 0.05f}, Rgb(255, 140, 150), 0.1f);
    }
    // One piece at most fills the middle of the face: a beak wins over a snout, and the plain nose
    // is for pets with neither.
    if (look.Beak) {
        // The turn by -90 degrees brings the cone's upright axis to -z, so it sticks out of the
        // face.
        Part(*model, "Beak", eng::MeshShape::Cone, {0, base + 0.78f, -0.38f}, {0.14f, 0.14f, 0.16f},
             Rgb(255, 180, 60))
            ->Rotation = glm::angleAxis(glm::radians(-90.0f), eng::Vec3(1, 0, 0));
    } else if (look.Snout) {
        // Turned by 90 degrees, the cylinder shows a flat end to the front, and its 0.08 becomes
        // the thickness along z.
        Part(*model, "Snout", eng::MeshShape::Cylinder, {0, base + 0.76f, -0.36f}, {0.2f, 0.08f, 0.16f},
             Rgb(240, 130, 160))
            ->Rotation = glm::angleAxis(glm::radians(90.0f), eng::Vec3(1, 0, 0));
    } else {
        Part(*model, "Nose", eng::MeshShape::Sphere, {0, base + 0.8f, -0.37f}, {0.08f, 0.06f, 0.05f},
             Rgb(90, 50, 60), 0.8f);
    }

    for (float side : {-1.0f, 1.0f}) {
        switch (look.Ears_) {
            case EarStyle::Pointy:
                // The angle's sign follows the side, so both ears lean outwards: -18 degrees for
                // the ear at +x, 18 for the one at -x.
                Part(*model, "Ear", eng::MeshShape::Cone, {side * 0.22f, base + 1.16f, 0.0f},
                     {0.22f, 0.28f, 0.14f}, look.Ears)
                    ->Rotation = Tilt(-side * 18.0f);
                break;
            case EarStyle::Long:
                Part(*model, "Ear", eng::MeshShape::Capsule, {side * 0.14f, base + 1.32f, 0.04f},
                     {0.14f, 0.5f, 0.1f}, look.Body)
                    ->Rotation = Tilt(-side * 10.0f);
                // Shares the outer ear's tilt and centre line. Being thinner but set further
                // forward, it reaches z -0.03 against the ear's -0.01, so it shows as a lining.
                Part(*model, "EarInside", eng::MeshShape::Capsule, {side * 0.14f, base + 1.32f, -0.01f},
                     {0.08f, 0.38f, 0.04f}, look.Ears)
                    ->Rotation = Tilt(-side * 10.0f);
                break;
            case EarStyle::Round:
                Part(*model, "Ear", eng::MeshShape::Sphere, {side * 0.26f, base + 1.1f, 0.02f},
                     {0.2f, 0.2f, 0.12f}, look.Ears);
                break;
            case EarStyle::None:
                if (!look.Beak)  // a frog's eyes sit on top of its head
                    Part(*model, "EyeBump", eng::MeshShape::Sphere, {side * 0.17f, base + 1.1f, -0.08f},
                         {0.2f, 0.18f, 0.18f}, look.Body);
                break;
        }
    }
    if (look.Spots) {
        // The spots have fixed places on the back of the body and head, at positive z, and borrow
        // the ear colour.
        Part(*model, "Spot", eng::MeshShape::Sphere, {0.22f, base + 0.45f, 0.28f}, {0.16f, 0.16f, 0.1f},
             look.Ears);
        Part(*model, "Spot", eng::MeshShape::Sphere, {-0.2f, base + 0.28f, 0.32f}, {0.12f, 0.12f, 0.08f},
             look.Ears);
        Part(*model, "Spot", eng::MeshShape::Sphere, {0.05f, base + 1.08f, 0.22f}, {0.12f, 0.1f, 0.08f},
             look.Ears);
    }
    if (look.Hat) {
        Part(*model, "Hat", eng::MeshShape::Cone, {0.04f, base + 1.36f, 0.02f}, {0.3f, 0.42f, 0.3f},
             Rgb(255, 210, 80))
            ->Rotation = Tilt(-8.0f);
        // Placed by hand near the leaning hat's tip, which comes to about x 0.07 and base + 1.57;
        // a change to the hat's size or tilt needs a matching change here.
        Part(*model, "Pompom", eng::MeshShape::Sphere, {0.08f, base + 1.6f, 0.02f}, {0.1f, 0.1f, 0.1f},
             Rgb(255, 110, 130));
    }
    // Hidden only once complete; activating this one node later shows the pet.
    model->SetActive(false);
    return model;
}

}  // namespace game
