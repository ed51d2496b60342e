// The screens table of docs/architecture.md against the game as it comes up: a newcomer
// reads it first, so it must stay true.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/PanelName.h"
#include "unit/game/GameHarness.h"

namespace velmora::testing {
namespace {

// One table row, its five cells in column order. An empty className marks a panel that has no
// class to look up.
struct Row {
    std::string panel, className, folder, node, purpose;
};

// "`Name`" gives "Name"; "(none)" and an empty cell give "".
std::string Cell(std::string cell) {
    // A cell of only blanks makes both positions npos, so the test on first has to come before the
    // substr.
    const size_t first = cell.find_first_not_of(' '), last = cell.find_last_not_of(' ');
    cell = first == std::string::npos ? "" : cell.substr(first, last - first + 1);
    if (cell == "(none)") return "";
    if (cell.size() >= 2 && cell.front() == '`' && cell.back() == '`') return cell.substr(1, cell.size() - 2);
    return cell;
}

// The rows of the table whose header starts with "| panel name |".
std::vector<Row> ScreensTable() {
    std::ifstream doc(std::filesystem::path(VELMORA_ASSETS) / ".." / "docs" / "architecture.md");
    // An EXPECT, since ASSERT cannot be used in a function that returns a value. If the file is
    // missing, the rows stay empty and each panel name fails in the test.
    EXPECT_TRUE(doc) << "docs/architecture.md beside the assets";
    std::vector<Row> rows;
    bool inTable = false;
    for (std::string line; std::getline(doc, line);) {
        if (line.rfind("| panel name |", 0) == 0) {
            inTable = true;
            continue;
        }
        // The dashed line under the header does not start with "| ", so it must be skipped here or
        // the next check would end the table at once.
        if (!inTable || line.rfind("|---", 0) == 0) continue;
        if (line.rfind("| ", 0) != 0) break;
        std::vector<std::string> cells;
        // Dropping the leading bar avoids an empty first cell, and getline adds none after the
        // closing bar: "| a | b | c | d | e |" gives exactly five.
        std::stringstream in(line.substr(1));
        for (std::string cell; std::getline(in, cell, '|');) cells.push_back(Cell(cell));
        EXPECT_EQ(cells.size(), 5u) << line;
        if (cells.size() == 5) rows.push_back({cells[0], cells[1], cells[2], cells[3], cells[4]});
    }
    return rows;
}

TEST(ArchitectureDoc, TheScreensTableNamesEveryPanelWithItsClassNodeAndRegistration) {
    const std::vector<Row> rows = ScreensTable();
    std::map<std::string, int> listed;
    for (const Row& r : rows) ++listed[r.panel];
    for (int i = 0; i < kPanelNameCount; ++i) {
        const std::string name = PanelNameToString(static_cast<PanelName>(i));
        // Indexing a name that was never listed yields 0, so this catches a missing row as well as
        // a doubled one.
        EXPECT_EQ(listed[name], 1) << name;
    }

    Game game;
    UIGameManager& m = game.manager();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.panel);
        const std::optional<PanelName> name = ParsePanelName(r.panel);
        ASSERT_TRUE(name) << "not a panel name";
        const bool registered = m.panels().FindPanel(*name) != nullptr;
        // A row says its panel is not registered in one of three ways: no class, or either phrase
        // in its purpose. The wording in the document therefore decides the expected result.
        const bool saysNot = r.className.empty() || r.purpose.find("not registered") != std::string::npos ||
                             r.purpose.find("not a screen") != std::string::npos;
        EXPECT_EQ(registered, !saysNot);
        if (r.className.empty()) continue;
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(VELMORA_ASSETS) / ".." / "src" / r.folder /
                                            (r.className + ".h")))
            << r.folder << "/" << r.className;
        engine::Node* node = game.engine().scene().Find(r.node);
        ASSERT_NE(node, nullptr) << r.node;
        bool hasClass = false;
        for (const auto& c : node->components()) hasClass |= c->className() == r.className;
        EXPECT_TRUE(hasClass) << r.node << " has no " << r.className;
        if (registered) {
            // Compares addresses: the panel found by name must be the very node at the documented
            // path, not another with the same class.
            EXPECT_EQ(&m.panels().GetObj(*name), node);
        }
    }
}

}  // namespace
}  // namespace velmora::testing
