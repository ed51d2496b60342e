/*
 * Checks the registry that maps panel names to screens, and who owns the objects behind it.
 * Lookups for a name with no screen throw a formatted error, lookups for the wrong class throw a
 * different one, and the find variants return null instead. Screens register themselves in their
 * start step, so tests that add one must run a frame before looking. Further tests cover the
 * engine guard, duplicate panels and managers, and the lifetime of the services tied to an engine.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/GameServices.h"
#include "core/PanelNotFoundError.h"
#include "core/PanelTypeError.h"
#include "navigation/QKZhangJieStrart.h"
#include "play/QKGamePanel.h"
#include "play/QKQuestionPanel.h"
#include "support/TestEngine.h"
#include "unit/game/GameHarness.h"

namespace velmora::testing {
namespace {

// A name with no screen behind it and the exact text its error must carry.
struct MissingPanel {
    PanelName name;
    const char* message;
};
void PrintTo(const MissingPanel& c, std::ostream* os) { *os << c.message; }

class UnregisteredPanel : public ::testing::TestWithParam<MissingPanel> {};

// Runs the call and returns the error text, or a marker that matches no expected message.
// Exceptions of other types pass through and fail the test, so a wrong error type is not mistaken
// for a missing one.
template <class F>
std::string RegistryError(F&& f) {
    try {
        f();
    } catch (const PanelNotFoundError& e) {
        return e.what();
    }
    return "(no error)";
}

// All four operations must give the same message, whichever of them is called first.
TEST_P(UnregisteredPanel, EveryRegistryOperationRaisesTheFormattedError) {
    const MissingPanel& c = GetParam();
    UIGameManager m;  // nothing registered yet, not even the map
    EXPECT_EQ(RegistryError([&] { m.panels().OpenPanel(c.name); }), c.message);
    EXPECT_EQ(RegistryError([&] { m.panels().ClosePanel(c.name); }), c.message);
    EXPECT_EQ(RegistryError([&] { m.panels().GetObj(c.name); }), c.message);
    EXPECT_EQ(RegistryError([&] { m.panels().GetPanel<BasePanel>(c.name); }), c.message);
    // Failed lookups must not create the map as a side effect.
    EXPECT_FALSE(m.panels().panelList.has_value());
}

// Names in the enum appear as text, while values outside it, 99 and -1, appear as numbers. No name
// generator is passed, since the messages hold characters that GoogleTest does not accept in test
// names.
INSTANTIATE_TEST_SUITE_P(Cases, UnregisteredPanel,
                         ::testing::Values(MissingPanel{PanelName::GamePanel, "面板GamePanel不存在"},
                                           MissingPanel{PanelName::Ad2Panel, "面板Ad2Panel不存在"},
                                           MissingPanel{PanelName::RcommendPanel, "面板RcommendPanel不存在"},
                                           MissingPanel{static_cast<PanelName>(99), "面板99不存在"},
                                           MissingPanel{static_cast<PanelName>(-1), "面板-1不存在"}));

// A hidden screen stays registered: its group has alpha 0, takes no raycasts and its node is not
// visible. Opening must reverse all of these together, because a transparent screen that still
// took raycasts would block the ones behind it.
TEST(Registry, TheSceneStartsWithThePlayScreensRegisteredAndHidden) {
    Game game;
    UIGameManager& m = game.manager();
    EXPECT_TRUE(game.errors().empty()) << game.errors().front();
    for (PanelName name : {PanelName::GamePanel, PanelName::QuestionPanel, PanelName::HintPanel, PanelName::SolvePanel,
                           PanelName::StageStrart}) {
        engine::Node& node = m.panels().GetObj(name);
        EXPECT_EQ(node.name(), PanelNameToString(name));
        auto* group = node.GetComponent<engine::CanvasGroup>();
        // Stops here if the group is missing, since the checks below dereference it.
        ASSERT_NE(group, nullptr) << node.name();
        EXPECT_FALSE(m.panels().GetPanel<BasePanel>(name).IsShow()) << node.name();
        EXPECT_EQ(group->alpha, 0.f) << node.name();
        EXPECT_FALSE(group->blocksRaycasts) << node.name();
        EXPECT_FALSE(engine::IsVisible(node)) << node.name();
    }
    EXPECT_EQ(m.sound().btnAudio.get(),
              game.engine().scene().Find("Canvas/PlayButtonAudio")->GetComponent<engine::AudioSource>());
    ASSERT_NE(m.sound().audioSource.get(), nullptr);
    // Button clicks need a source of their own, apart from the manager's other one.
    EXPECT_NE(m.sound().audioSource.get(), m.sound().btnAudio.get());

    m.panels().OpenPanel(PanelName::StageStrart);
    engine::Node& intro = m.panels().GetObj(PanelName::StageStrart);
    EXPECT_TRUE(m.panels().GetPanel<QKZhangJieStrart>(PanelName::StageStrart).IsShow());
    EXPECT_EQ(intro.GetComponent<engine::CanvasGroup>()->alpha, 1.f);
    EXPECT_TRUE(intro.GetComponent<engine::CanvasGroup>()->blocksRaycasts);
    EXPECT_TRUE(engine::IsVisible(intro));
}

// The name is registered but its screen is of another class, so the error differs from the one for
// an unknown name.
TEST(Registry, WrongClassIsAnInvalidTypeError) {
    Game game;
    UIGameManager& m = game.manager();
    EXPECT_THROW(m.panels().GetPanel<QKQuestionPanel>(PanelName::GamePanel), PanelTypeError);
    EXPECT_NO_THROW(m.panels().GetPanel<QKGamePanel>(PanelName::GamePanel));
}

// The typed lookup answers null for the wrong class and for a name with no screen.
TEST(Registry, TheTypedFindIsTheScreenOnlyWhenItIsOfThatClass) {
    Game game;
    const PanelRegistry& panels = game.manager().panels();
    EXPECT_EQ(panels.FindPanel<QKGamePanel>(PanelName::GamePanel), panels.FindPanel(PanelName::GamePanel));
    // Needed beside the comparison above, which would also hold if both lookups returned null.
    EXPECT_NE(panels.FindPanel<QKGamePanel>(PanelName::GamePanel), nullptr);
    EXPECT_EQ(panels.FindPanel<QKQuestionPanel>(PanelName::GamePanel), nullptr);
    EXPECT_EQ(panels.FindPanel<BasePanel>(PanelName::IsHintPanel), nullptr);
}

// The guard catches what its callback throws and logs the message. The rest of the callback is
// skipped, so the flag stays false, but later frames run on.
TEST(Registry, TheEngineGuardLogsTheErrorAndPlayGoesOn) {
    Game game;
    UIGameManager& m = game.manager();
    bool after = false;
    game.engine().guard().Run([&] {
        m.panels().OpenPanel(PanelName::Ad2Panel);
        after = true;
    });
    EXPECT_FALSE(after);
    ASSERT_EQ(game.errors().size(), 1u);
    EXPECT_EQ(game.errors()[0], "面板Ad2Panel不存在");
    game.Frames(2);
    // The error belongs to one call and must not be logged again by the frames that follow.
    EXPECT_EQ(game.errors().size(), 1u);
}

// The first registration wins: opening by name reaches the original screen, and the newcomer stays
// hidden.
TEST(Registry, ASecondPanelUnderATakenNameIsIgnored) {
    Game game;
    UIGameManager& m = game.manager();
    engine::Node& canvas = *game.engine().scene().Find("Canvas");
    auto& impostor = canvas.AddChild("Impostor").AddComponent<QKGamePanel>();
    game.Frames(1);  // its start step registers (in vain) and hides it
    m.panels().OpenPanel(PanelName::GamePanel);
    EXPECT_EQ(&m.panels().GetPanel<QKGamePanel>(PanelName::GamePanel).node(),
              game.engine().scene().Find("Canvas/GamePanel"));
    EXPECT_FALSE(impostor.IsShow());
}

// The second manager takes itself off its node during the frame. The node stays, which is why it
// can still be asked for the component.
TEST(Registry, ASecondGameManagerRemovesItself) {
    Game game;
    UIGameManager& first = game.manager();
    size_t files = first.levels().jsonDataList->size();
    engine::Node& extra = game.engine().scene().CreateNode("SecondManager");
    extra.AddComponent<UIGameManager>();
    game.Frames(1);
    EXPECT_EQ(game.services().FindManager(), &first);
    EXPECT_EQ(extra.GetComponent<UIGameManager>(), nullptr);
    // An unchanged count shows that the second manager did not load the content into the first
    // one's list again.
    EXPECT_EQ(first.levels().jsonDataList->size(), files);
}

// ---- the shared set ----

TEST(SharedSet, LivesAsLongAsItsEngine) {
    {
        // The inner scope destroys this engine before the next one is created, as in a relaunch.
        testing_support::TestEngine t;
        GameServices::Of(t.engine).texts.dic["key"] = "text";
        // Repeated calls for one engine must return the same object, or text stored through one
        // call would be lost to the next.
        EXPECT_EQ(&GameServices::Of(t.engine), &GameServices::Of(t.engine));
        t.engine.Shutdown();  // a scene reload or teardown does not end it
        EXPECT_EQ(GameServices::Of(t.engine).texts.GetValue("key"), "text");
    }
    // A relaunch in the same process starts anew, with nobody resetting anything.
    testing_support::TestEngine relaunched;
    // The new engine gets an empty set, so the key stored under the first one is not found.
    EXPECT_FALSE(GameServices::Of(relaunched.engine).texts.GetValue("key"));
}

}  // namespace
}  // namespace velmora::testing
