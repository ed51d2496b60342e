#include "engine/Renderer.h"

#include <vector>

#include "engine/Component.h"
#include "engine/Visibility.h"

namespace engine {

namespace {
void DrawGraphics(const NodeView& view, Renderer& renderer) {
    Quad quad = view.rect().Corners();
    for (const auto& c : view.node->components()) {
        if (!c->enabled() || c->destroyPending()) continue;
        if (auto* image = dynamic_cast<const Image*>(c.get())) {
            PictureDraw d;
            if (image->sprite()) d.sprite = *image->sprite();
            d.quad = quad;
            d.color = image->color;
            d.alpha = view.inherited.alpha;
            d.fill = image->type == Image::Type::Filled ? image->fillAmount : 1;
            d.fillMethod = image->fillMethod;
            d.preserveAspect = image->preserveAspect;
            renderer.DrawPicture(d);
        } else if (auto* text = dynamic_cast<const Text*>(c.get()); text && !text->text().empty()) {
            renderer.DrawLabel({text->text(), quad, text->fontSize, text->SmallestFontSize(), text->color,
                                view.inherited.alpha, text->alignment, view.world.ApplyVector({0, 1}).Length()});
        }
    }
}
}  // namespace

void DrawScene(const Scene& scene, Renderer& renderer) { DrawScene(SceneView(scene), renderer); }

void DrawScene(const SceneView& view, Renderer& renderer) {
    const auto& nodes = view.nodes();
    std::vector<size_t> clipEnds;  // where the subtree of each pushed mask ends
    for (size_t i = 0; i < nodes.size();) {
        while (!clipEnds.empty() && clipEnds.back() <= i) {
            renderer.PopClip();
            clipEnds.pop_back();
        }
        const NodeView& n = nodes[i];
        if (!n.inherited.visible) {
            i = n.end;  // the whole subtree is hidden with it
            continue;
        }
        DrawGraphics(n, renderer);
        // The mask's own picture is its shape; it clips what lies below it.
        if (n.ownMask >= 0 && n.end > i + 1) {
            renderer.PushClip(view.clips()[static_cast<size_t>(n.ownMask)].rect.Corners());
            clipEnds.push_back(n.end);
        }
        ++i;
    }
    for (; !clipEnds.empty(); clipEnds.pop_back()) renderer.PopClip();
}

}  // namespace engine
