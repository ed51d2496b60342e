#include "engine/Renderer.h"

#include <vector>

#include "engine/Component.h"
#include "engine/Visibility.h"

namespace engine {

namespace {
Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }

const Button* ButtonOn(const Node& node) {
    for (const auto& c : node.components())
        if (auto* b = dynamic_cast<const Button*>(c.get()); b && b->enabled() && !c->destroyPending()) return b;
    return nullptr;
}

// `fade`: the alpha of disabled buttons above the node, for its labels.
void DrawGraphics(const NodeView& view, float fade, Renderer& renderer) {
    Quad quad = view.rect().Corners();
    const Button* button = ButtonOn(*view.node);
    const Color state = button ? button->StateColor() : Color{};
    for (const auto& c : view.node->components()) {
        if (!c->enabled() || c->destroyPending()) continue;
        if (auto* image = dynamic_cast<const Image*>(c.get())) {
            PictureDraw d;
            if (image->sprite()) d.sprite = *image->sprite();
            d.quad = quad;
            d.color = image->color * state;
            d.alpha = view.inherited.alpha;
            d.fill = image->type == Image::Type::Filled ? image->fillAmount : 1;
            d.fillMethod = image->fillMethod;
            d.preserveAspect = image->preserveAspect;
            renderer.DrawPicture(d);
        } else if (auto* text = dynamic_cast<const Text*>(c.get()); text && !text->text().empty()) {
            renderer.DrawLabel({text->text(), quad, text->fontSize, text->SmallestFontSize(), text->color * state,
                                view.inherited.alpha * fade, text->alignment, view.world.ApplyVector({0, 1}).Length()});
        }
    }
}
}  // namespace

void DrawScene(const Scene& scene, Renderer& renderer) { DrawScene(SceneView(scene), renderer); }

void DrawScene(const SceneView& view, Renderer& renderer) {
    const auto& nodes = view.nodes();
    std::vector<size_t> clipEnds;  // where the subtree of each pushed mask ends
    struct Fade {
        size_t end;
        float alpha;
    };
    std::vector<Fade> fades;  // disabled buttons whose subtree is being drawn, innermost last
    for (size_t i = 0; i < nodes.size();) {
        while (!clipEnds.empty() && clipEnds.back() <= i) {
            renderer.PopClip();
            clipEnds.pop_back();
        }
        while (!fades.empty() && fades.back().end <= i) fades.pop_back();
        const NodeView& n = nodes[i];
        if (!n.inherited.visible) {
            i = n.end;  // the whole subtree is hidden with it
            continue;
        }
        const float fade = fades.empty() ? 1.f : fades.back().alpha;
        DrawGraphics(n, fade, renderer);
        // The labels on a disabled button fade with it; its marks (a lock) stay plain.
        if (const Button* b = ButtonOn(*n.node); b && !b->IsInteractable() && n.end > i + 1)
            fades.push_back({n.end, fade * b->disabledColor.a});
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
