#include "play/PanelParts.h"

namespace velmora {

std::string PicturePath(std::string_view folder, std::string_view fileName) {
    std::string path = std::string(folder) + std::string(fileName);
    const std::string png = ".png";
    for (size_t at = path.find(png); at != std::string::npos; at = path.find(png, at)) path.erase(at, png.size());
    return path;
}

void RefreshGameTitle(engine::Scene& scene) {
    // The title label belongs to the navigation screens; it is reached by its published
    // operation, so that play goes on without one.
    engine::Component* title = nullptr;
    scene.ForEachNode([&](engine::Node& n) {
        if (!title) title = n.GetComponentByClass("GameTitleText");
    });
    if (!title) return;
    if (const auto* update = title->bindings().FindMethod("UpdateTitleText")) (*update)(*title);
}

}  // namespace velmora
