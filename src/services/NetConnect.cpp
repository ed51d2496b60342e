/*
 * Awake and the layout's own calls share ShowRecommend, which settles the parent and then hides
 * the notice; Show only switches the node on.
 */
#include "services/NetConnect.h"

#include "engine/Engine.h"
#include "engine/FieldValue.h"

namespace velmora {

void NetConnect::Describe(engine::Bindings& b) {
    b.Field("startPos", &NetConnect::startPos);
    b.Method("ShowRecommend", &NetConnect::ShowRecommend);
    b.Method("Show", &NetConnect::Show);
}

void NetConnect::Awake() { ShowRecommend(); }

// The notice itself and its own descendants are refused as anchor, since hanging a node under
// itself would turn the tree into a loop.
void NetConnect::ShowRecommend() {
    engine::Node* anchor = startPos.get();
    if (!anchor)
        engine().log().Error(node().Path() + ": NetConnect has no anchor; the notice stays where it is");
    else if (anchor == &node() || anchor->IsChildOf(node()))
        engine().log().Error(node().Path() + ": NetConnect's anchor lies inside the notice; it stays where it is");
    else if (node().parent() != anchor)
        node().SetParent(*anchor, false);
    // Runs after each branch, so a notice without a usable anchor is hidden too.
    node().SetActive(false);
}

void NetConnect::Show() { node().SetActive(true); }

}  // namespace velmora
