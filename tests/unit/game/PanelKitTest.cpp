/*
 * Runs ControlAt against a small panel tree built afresh for each case, checking both the returned
 * pointer and the exact errors logged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PanelKit.h"
#include "support/TestEngine.h"

namespace velmora {
namespace {

using testing_support::TestEngine;

TEST(PanelKitTest, ControlAtFindsTheControlOrNamesWhatTheLayoutLacks) {
    struct Case {
        const char* what;
        std::string path;
        bool found;
        // The whole expected log: an empty list means the lookup must succeed without logging
        // anything.
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"a button below", "Ok", true, {}},
        {"no node there", "Gone", false, {"Image: no node Gone below Panel"}},
        {"a node without the control", "Label", false, {"Image: no Button at Panel/Label"}},
        {"the owner's own node", "", false, {"Image: no Button at Panel"}},
    };
    for (const Case& c : cases) {
        // A screen ("Panel", owned by its Image) with a bare "Label" node and an "Ok" button.
        TestEngine t;
        engine::Node& panel = t.scene().CreateNode("Panel");
        engine::Image& owner = panel.AddComponent<engine::Image>();
        panel.AddChild("Label");
        panel.AddChild("Ok").AddComponent<engine::Button>();

        // The messages start with "Image" because the owner passed here is one, whichever control
        // type is sought.
        engine::Button* b = ControlAt<engine::Button>(owner, c.path);
        EXPECT_EQ(b != nullptr, c.found) << c.what;
        EXPECT_EQ(t.log.errors(), c.errors) << c.what;
        // An empty path means the owner's own node, which has an Image but no Button, so this
        // succeeds in every case.
        EXPECT_EQ(ControlAt<engine::Image>(owner, ""), &owner) << c.what;
    }
}

}  // namespace
}  // namespace velmora
