#pragma once
// Draws the live particles of every running particle system as sprites facing the viewer: systems
// under a UI root in layout space, the others through the main camera.

#include "engine/render/gl/UiDrawer.h"

namespace eng {

class ParticleDrawer : public UiDrawer {
public:
    enum class Layer { Scene, Ui };
    explicit ParticleDrawer(Layer layer) : _layer(layer) {}

    void DrawUi(World& world, Canvas& canvas) override;

    // The painted sprite each particle look is drawn with.
    static const char* SpriteFor(int look);

private:
    Layer _layer;
};

}  // namespace eng
