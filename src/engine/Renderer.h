#pragma once
#include <array>
#include <string_view>

#include "engine/Math.h"
#include "engine/Widgets.h"

namespace engine {

class Scene;
class SceneView;

// Four corners in world space (the camera's: origin at the screen centre, y up, a unit a
// screen pixel): bottom-left, bottom-right, top-right, top-left of the node's rect, so a
// rotated or scaled node arrives as it is.
using Quad = std::array<Vec2, 4>;

struct PictureDraw {
    std::string_view sprite;  // resource path; empty: a plain quad in the colour
    Quad quad;
    Color color;
    float alpha = 1;  // of the canvas groups above, on top of color.a
    float fill = 1;   // the fraction of a filled image that shows
    Image::FillMethod fillMethod = Image::FillMethod::Horizontal;
    bool preserveAspect = false;
};

struct LabelDraw {
    std::string_view text;
    Quad rect;
    int fontSize = 0;
    int minFontSize = 0;  // the size it may shrink to when the text does not fit (0: none)
    Color color;
    float alpha = 1;  // of the canvas groups above, on top of color.a
    Text::Align alignment = Text::Align::MiddleCenter;
    // The node's own scale in the world (its rect's height per layout unit): the font grows
    // with a scaled node as its rect does.
    float scale = 1;
};

// The drawing back end of a front end. Calls arrive in drawing order, later over earlier.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void BeginFrame() = 0;
    virtual void DrawPicture(const PictureDraw& picture) = 0;
    virtual void DrawLabel(const LabelDraw& label) = 0;
    // Until the matching PopClip, drawing is clipped to the rect as well as to the clips
    // already pushed.
    virtual void PushClip(const Quad& rect) = 0;
    virtual void PopClip() = 0;
    virtual void EndFrame() = 0;
};

// Draws the visible graphics of the scene, with their masks' clips, between the caller's
// BeginFrame and EndFrame (so a front end may draw its own layers around the scene).
void DrawScene(const Scene& scene, Renderer& renderer);
// The same from a view the caller keeps (and rebuilt before the call).
void DrawScene(const SceneView& view, Renderer& renderer);

}  // namespace engine
