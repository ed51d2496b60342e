#pragma once
#include <nlohmann/json.hpp>

namespace engine {

class Node;
class Scene;

// A float as the shortest decimal that reads back to the same 32-bit float; whole
// numbers become JSON integers.
nlohmann::json JsonFloat(float value);

// The dump object of a node and its subtree (fields: docs of the script runner). A node
// that builds its children on demand builds them first; below it, nodes show as they are.
nlohmann::json DumpNode(const Node& node);
// {"name": "", "children": [top-level nodes]}.
nlohmann::json DumpScene(const Scene& scene);

}  // namespace engine
