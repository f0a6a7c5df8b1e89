#include "engine/render/gl/WidgetDrawer.h"

#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/gl/Canvas.h"
#include "engine/render/gl/Icons.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UISystem.h"

namespace eng {
namespace {

const std::string WHITE = "White";

// Where a widget sits on screen before any rotation: its centre, its size in pixels and its turn.
struct Placement {
    Vec2 Centre;
    Vec2 Size;
    float Degrees;  // clockwise on screen
    bool FlipX, FlipY;
};

Placement Place(const Widget& widget) {
    Mat4 m = UIRoot::LayoutMatrix(widget.GetObject());
    Rect local = widget.LocalRect();
    Vec4 centre = m * Vec4(local.x + local.width * 0.5f, local.y + local.height * 0.5f, 0.0f, 1.0f);
    const UIRoot* root = widget.Root();
    Vec2 screen = widget.GetWorld().ScreenSize();
    float scale = root ? root->PixelScale() : 1.0f;
    Placement p;
    p.Centre = Vec2(screen.x * 0.5f + centre.x * scale, screen.y * 0.5f - centre.y * scale);
    Vec2 axisX(m[0].x, m[0].y), axisY(m[1].x, m[1].y);
    p.Size =
        Vec2(std::abs(local.width) * glm::length(axisX), std::abs(local.height) * glm::length(axisY)) * scale;
    // Layout space has y up, the screen y down, so a counter-clockwise turn there is one here too.
    p.Degrees = -glm::degrees(std::atan2(axisX.y, axisX.x));
    float handedness = axisX.x * axisY.y - axisX.y * axisY.x;
    p.FlipX = handedness < 0.0f;
    p.FlipY = false;
    return p;
}

Rect Around(const Placement& p) {
    return {p.Centre.x - p.Size.x * 0.5f, p.Centre.y - p.Size.y * 0.5f, p.Size.x, p.Size.y};
}

}  // namespace

void WidgetDrawer::DrawUi(World& world, Canvas& canvas) {
    // Only read: asking for the system by System<> would make one and claim the pointer.
    UISystem* ui = world.FindSystem<UISystem>();
    if (!ui) return;
    for (Widget* widget : ui->DrawList()) {
        if (widget->Tint.a <= 0.0f) continue;
        if (auto* sprite = dynamic_cast<UISprite*>(widget))
            DrawSprite(world, canvas, *sprite);
        else if (auto* label = dynamic_cast<UILabel*>(widget))
            DrawLabel(canvas, *label);
    }
}

void WidgetDrawer::DrawSprite(World& world, Canvas& canvas, const UISprite& sprite) {
    Placement p = Place(sprite);
    if (p.Size.x <= 0.0f || p.Size.y <= 0.0f) return;
    Rect rect = Around(p);
    bool sliced = sprite.Type == SpriteType::Sliced;
    // Corners keep their size in layout units, so they follow the root's fit and scales above.
    float borderScale = sprite.Width != 0.0f ? p.Size.x / std::abs(sprite.Width) : 1.0f;

    // A frame that names an image file draws from it; every other name is painted art.
    const SpriteAtlas* frames = world.FindSystem<SpriteAtlas>();
    const SpriteFrame* frame = frames ? frames->Find(sprite.SpriteName) : nullptr;
    if (frame && !frame->Texture.empty()) {
        std::filesystem::path path(frame->Texture);
        if (path.is_relative() && !_assetRoot.empty()) path = std::filesystem::path(_assetRoot) / path;
        if (const Canvas::ImageTexture* image = canvas.LoadImage(path.string())) {
            Vec2 size(float(image->TextureWidth), float(image->TextureHeight));
            Rect region = frame->Region;
            if (region.width <= 0 || region.height <= 0)
                region = {0, 0, float(image->Width), float(image->Height)};
            if (sliced && frame->HasBorders()) {
                Vec4 border(frame->BorderLeft, frame->BorderTop, frame->BorderRight, frame->BorderBottom);
                canvas.NineSliceImage(image->Texture, size, region, border, rect, sprite.Tint, borderScale);
            } else {
                Vec4 uv(region.x / size.x, region.y / size.y, (region.x + region.width) / size.x,
                        (region.y + region.height) / size.y);
                if (p.FlipX) std::swap(uv.x, uv.z);
                canvas.Image(image->Texture, rect, uv, sprite.Tint, p.Degrees);
            }
            return;
        }
    }
    // No sprite at all fills the rect with the tint; a name nobody painted is said once.
    const std::string& name = sprite.SpriteName.empty() ? WHITE : sprite.SpriteName;
    if (!canvas.HasSprite(name) && _unknown.insert(name).second)
        Log::Error("Sprite '" + name +
                   "' is neither painted nor in the sprite atlas; drawn as a rounded rectangle");
    if (sliced)
        canvas.NineSlice(name, rect, sprite.Tint, borderScale);
    else
        canvas.Sprite(name, rect, sprite.Tint, p.Degrees);
}

void WidgetDrawer::DrawLabel(Canvas& canvas, const UILabel& label) {
    if (label.Text.empty()) return;
    Placement p = Place(label);
    Rect rect = Around(p);
    int size = static_cast<int>(std::lround(label.ScreenFontSize()));
    if (size <= 0) return;
    bool iconFont = label.Font == UILabel::ICON_FONT;
    // An icon label may name its icon ("home") instead of holding the glyph itself.
    if (iconFont && Icons::Codepoint(label.Text) != 0) {
        canvas.Icon(label.Text,
                    Rect{p.Centre.x - size * 0.5f, p.Centre.y - size * 0.5f, float(size), float(size)},
                    label.Tint, p.Degrees);
        return;
    }
    TextStyle style;
    style.Size = size;
    style.TextColor = label.Tint;
    style.Face = iconFont                                       ? FontFace::Icons
                 : label.Font.find("Bold") != std::string::npos ? FontFace::Bold
                                                                : FontFace::Regular;
    style.Horizontal = label.Alignment == TextAlign::Left    ? HAlign::Left
                       : label.Alignment == TextAlign::Right ? HAlign::Right
                                                             : HAlign::Center;
    style.Vertical = label.VerticalAlignment == TextVerticalAlign::Top      ? VAlign::Top
                     : label.VerticalAlignment == TextVerticalAlign::Bottom ? VAlign::Bottom
                                                                            : VAlign::Middle;
    canvas.Text(label.Text, rect, style);
}

}  // namespace eng
