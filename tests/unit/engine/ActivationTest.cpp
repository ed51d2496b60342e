/*
 * Runs real components through an engine's activation paths and checks, from counters kept outside
 * them, that enable and disable calls balance and that what awoke is destroyed once. One
 * parameterized test applies a single path to a small tree and compares exact counts. The other
 * lets a component change the tree from inside its own callback and checks only rules that hold
 * whatever the walk order. Counts are written by callbacks during frames and shutdown, so the
 * storage behind them must still be alive when the engine shuts down.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "support/TestEngine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

// What one component went through, kept outside it so that it can be read after the
// component is freed.
struct Counts {
    // The order matters, because the pairing rows fill these by position: {1, 3, 3, 0} is one
    // awake, three enables, three disables and no destroy. The flag below is left out there and
    // keeps its default.
    int awake = 0, enable = 0, disable = 0, destroy = 0;
    bool disabledBeforeDestroy = true;
};

// Writes through a reference to storage it does not own, so the Counts must outlive the last
// callback, OnDestroy included.
class Counter : public Component {
    ENGINE_COMPONENT(Counter)
public:
    explicit Counter(Counts& counts) : counts_(counts) {}
    void Awake() override { ++counts_.awake; }
    void OnEnable() override { ++counts_.enable; }
    void OnDisable() override { ++counts_.disable; }
    void OnDestroy() override {
        ++counts_.destroy;
        // At this point an enabled component must already have had its matching disable. The flag
        // only ever goes to false, so a later disable that evens out the totals cannot hide the
        // wrong order.
        if (counts_.enable != counts_.disable) counts_.disabledBeforeDestroy = false;
    }

private:
    Counts& counts_;
};

// Enable and disable must pair up on every path that starts or stops a component.
struct PairingCase {
    const char* name;
    std::function<void(TestEngine&, Node& parent, Node& node, Counter& c)> path;
    Counts expected;
};

// GoogleTest finds this by argument lookup and prints the row's name in failures instead of its
// raw bytes.
void PrintTo(const PairingCase& c, std::ostream* os) { *os << c.name; }

class Pairing : public ::testing::TestWithParam<PairingCase> {};

TEST_P(Pairing, EnableAndDisableCountsPair) {
    const PairingCase& row = GetParam();
    TestEngine t;
    Node& parent = t.scene().CreateNode("parent");
    Node& node = parent.AddChild("node");
    Node& other = t.scene().CreateNode("other");
    // An inactive parent kept ready for the reparenting row, which looks it up by name.
    other.SetActive(false);
    Counts counts;
    Counter& c = node.AddComponent<Counter>(counts);
    // This frame lets the component start before the path runs, so a row counts from one awake and
    // one enable. The shutdown row, whose path is empty, shows that baseline: {1, 1, 0, 0}.
    t.Frames(1);
    row.path(t, parent, node, c);
    // Destroy() leaves a node pending, so the destruction rows need this frame before their counts
    // are compared.
    t.Frames(1);
    EXPECT_EQ(counts.awake, row.expected.awake);
    EXPECT_EQ(counts.enable, row.expected.enable);
    EXPECT_EQ(counts.disable, row.expected.disable);
    EXPECT_EQ(counts.destroy, row.expected.destroy);
    EXPECT_TRUE(counts.disabledBeforeDestroy);
    // The counts are declared after the engine and so are gone before its destructor runs.
    // Shutting down here makes the last callbacks land while they still exist, and brings rows
    // that ended with destroy at 0 up to 1.
    t.engine.Shutdown();
    EXPECT_EQ(counts.enable, counts.disable) << "after shutdown";
    EXPECT_EQ(counts.destroy, 1) << "after shutdown";
}

INSTANTIATE_TEST_SUITE_P(
    Paths, Pairing,
    ::testing::Values(
        PairingCase{"NodeOffAndOnTwice",
                    [](TestEngine&, Node&, Node& n, Counter&) {
                        // From the first enable, each round adds a disable and an enable, giving 3
                        // enables and 2 disables; the final switch off makes it 3 and 3.
                        for (int i = 0; i < 2; ++i) {
                            n.SetActive(false);
                            n.SetActive(true);
                        }
                        n.SetActive(false);
                    },
                    {1, 3, 3, 0}},
        PairingCase{"AncestorOffAndOn",
                    [](TestEngine&, Node& p, Node&, Counter&) {
                        p.SetActive(false);
                        p.SetActive(true);
                        p.SetActive(false);
                    },
                    {1, 2, 2, 0}},
        PairingCase{"NodeOffUnderAnInactiveAncestor",
                    [](TestEngine&, Node& p, Node& n, Counter&) {
                        p.SetActive(false);
                        // The component was already disabled through its ancestor, so this must
                        // not count a second disable.
                        n.SetActive(false);
                        p.SetActive(true);  // the node is still off
                    },
                    {1, 1, 1, 0}},
        PairingCase{"ComponentDisabledAndEnabled",
                    [](TestEngine&, Node&, Node&, Counter& c) {
                        c.SetEnabled(false);
                        c.SetEnabled(true);
                        c.SetEnabled(false);
                    },
                    {1, 2, 2, 0}},
        PairingCase{"ComponentEnabledOnAnInactiveNode",
                    [](TestEngine&, Node&, Node& n, Counter& c) {
                        n.SetActive(false);
                        c.SetEnabled(false);
                        // The component's own switch is on again but its node is off, so no enable
                        // may follow: the counts stay at 1 and 1.
                        c.SetEnabled(true);
                    },
                    {1, 1, 1, 0}},
        PairingCase{"ReparentedUnderAnInactiveParentAndBack",
                    [](TestEngine& t, Node& p, Node& n, Counter&) {
                        // Moving under the inactive node must disable just as switching off does,
                        // and moving back must enable: 2 of each after the third move.
                        n.SetParent(*t.scene().Find("other"), false);
                        n.SetParent(p, true);
                        n.SetParent(*t.scene().Find("other"), false);
                    },
                    {1, 2, 2, 0}},
        PairingCase{
            "NodeDestroyedWhileEnabled", [](TestEngine&, Node&, Node& n, Counter&) { n.Destroy(); }, {1, 1, 1, 1}},
        PairingCase{
            "AncestorDestroyedWhileEnabled", [](TestEngine&, Node& p, Node&, Counter&) { p.Destroy(); }, {1, 1, 1, 1}},
        PairingCase{
            "ComponentDestroyedWhileEnabled", [](TestEngine&, Node&, Node&, Counter& c) { c.Destroy(); }, {1, 1, 1, 1}},
        PairingCase{"DestroyedWhileInactive",
                    [](TestEngine&, Node&, Node& n, Counter&) {
                        n.SetActive(false);
                        // Switching off has already used up the one disable, so destroying must
                        // add a destroy and nothing else.
                        n.Destroy();
                    },
                    {1, 1, 1, 1}},
        PairingCase{"ShutdownWhileEnabled", [](TestEngine&, Node&, Node&, Counter&) {}, {1, 1, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Callbacks that change the tree while the engine walks it. Every combination must leave
// the sanitizer build quiet, every component's enable and disable paired, and every
// awoken component destroyed exactly once.
enum class Step { Awake, OnEnable, OnDisable, OnDestroy };
enum class Change { AddComponent, AddChild, DestroySibling, Reparent, SwitchOff };

// Probes are made by AddComponent without arguments, so they reach their counters through these
// globals. The test must set both before it creates the first probe.
std::map<int, Counts>* g_counts = nullptr;
int g_nextId = 0;

// A counter whose counts go into g_counts, one entry per component made.
class Probe : public Counter {
    ENGINE_COMPONENT(Probe)
public:
    // Indexing with a new id inserts a zeroed entry. References into a std::map survive later
    // insertions, so probes added in mid-walk don't invalidate those held by earlier ones.
    Probe() : Counter((*g_counts)[g_nextId++]) {}
};

// A probe that also performs one chosen change when one chosen callback reaches it. Each override
// counts first and acts second, so its own call is on record before the tree changes.
class Actor : public Probe {
    ENGINE_COMPONENT(Actor)
public:
    Step step = Step::Awake;
    Change change = Change::AddComponent;
    int times = 0;

    void Awake() override {
        Probe::Awake();
        Act(Step::Awake);
    }
    void OnEnable() override {
        Probe::OnEnable();
        Act(Step::OnEnable);
    }
    void OnDisable() override {
        Probe::OnDisable();
        Act(Step::OnDisable);
    }
    void OnDestroy() override {
        Probe::OnDestroy();
        Act(Step::OnDestroy);
    }

private:
    void Act(Step s) {
        // A few times, so that the change also lands while the walk is in full swing.
        if (s != step || times >= 3) return;
        // Counted before the change is made, so that a change which leads back into the same
        // callback uses up the limit instead of recursing without end.
        ++times;
        Scene& scene = node().scene();
        // Looked up anew on each call, since an earlier change may have destroyed the sibling;
        // hence the null checks below.
        Node* sibling = scene.Find("p/sibling");
        switch (change) {
            case Change::AddComponent:
                for (int i = 0; i < 4; ++i) node().AddComponent<Probe>();
                break;
            case Change::AddChild:
                node().AddChild("added").AddComponent<Probe>();
                if (sibling) sibling->AddChild("added").AddComponent<Probe>();
                break;
            case Change::DestroySibling:
                if (sibling) sibling->Destroy();
                break;
            case Change::Reparent:
                if (Node* away = scene.Find("p/sibling/leaf")) away->SetParent(*scene.Find("q"), false);
                // This lookup comes after the move above, so one call can carry the leaf from the
                // sibling to q and on to p.
                if (Node* back = scene.Find("q/leaf")) back->SetParent(*scene.Find("p"), true);
                if (Node* in = scene.Find("q/stranger")) in->SetParent(node(), false);
                break;
            case Change::SwitchOff:
                // The sibling alternates over the calls, while the actor's own node is switched
                // off each time, from within its own callback.
                if (sibling) sibling->SetActive(!sibling->activeSelf());
                node().SetActive(false);
                break;
        }
    }
};

struct MutationCase {
    Step step;
    Change change;
};

// Both tables are indexed by enum value and must keep the enums' order. The result also serves as
// the test's name, so it must be unique and hold only letters, digits and underscores.
std::string MutationName(const MutationCase& c) {
    static const char* steps[] = {"Awake", "OnEnable", "OnDisable", "OnDestroy"};
    static const char* changes[] = {"AddComponent", "AddChild", "DestroySibling", "Reparent", "SwitchOff"};
    return std::string(steps[static_cast<int>(c.step)]) + "_" + changes[static_cast<int>(c.change)];
}
void PrintTo(const MutationCase& c, std::ostream* os) { *os << MutationName(c); }

class Mutation : public ::testing::TestWithParam<MutationCase> {};

TEST_P(Mutation, WalksSurviveCallbacksThatChangeTheTree) {
    std::map<int, Counts> counts;
    g_counts = &counts;
    g_nextId = 0;
    {
        TestEngine t;
        Scene& s = t.scene();
        Actor* actor = nullptr;
        {
            // Step and change are assigned after AddComponent returns. An Awake before that would
            // act on the defaults, so the tree is built under this guard and awoken by the loop
            // after it.
            Scene::DeferAwake defer(s);
            Node& p = s.CreateNode("p");
            p.AddComponent<Probe>();
            Node& a = p.AddChild("actor");
            a.AddComponent<Probe>();
            actor = &a.AddComponent<Actor>();
            actor->step = GetParam().step;
            actor->change = GetParam().change;
            a.AddComponent<Probe>();
            a.AddChild("child").AddComponent<Probe>();
            Node& sibling = p.AddChild("sibling");
            sibling.AddComponent<Probe>();
            sibling.AddChild("leaf").AddComponent<Probe>();
            Node& q = s.CreateNode("q");
            q.AddChild("stranger").AddComponent<Probe>();
        }
        // The changes all work below p and q, so the list of top nodes stays the same while this
        // loop walks it.
        for (auto& top : s.root().children()) s.AwakeSubtree(*top);
        t.Frames(1);
        // No change destroys the actor's node, so this pointer holds until the Destroy below.
        Node* a = s.Find("p/actor");
        if (a) a->SetActive(false);
        if (a) a->SetActive(true);
        t.Frames(1);
        if (Node* p = s.Find("p")) {
            p->SetActive(false);
            p->SetActive(true);
        }
        if (a) a->Destroy();
        t.Frames(2);
        t.engine.Shutdown();
        EXPECT_TRUE(s.root().children().empty());
    }
    // Without any entries the loop below would pass without checking anything.
    ASSERT_FALSE(counts.empty());
    for (const auto& [id, c] : counts) {
        // Zero is allowed: a component can be destroyed before it ever awakes, and then it must
        // get no OnDestroy either.
        EXPECT_LE(c.awake, 1) << "component " << id;
        EXPECT_EQ(c.enable, c.disable) << "component " << id;
        EXPECT_EQ(c.destroy, c.awake) << "component " << id;
        EXPECT_TRUE(c.disabledBeforeDestroy) << "component " << id;
    }
    g_counts = nullptr;
}

// Crosses 4 steps with 5 changes, giving 20 cases.
std::vector<MutationCase> AllMutations() {
    std::vector<MutationCase> out;
    for (Step s : {Step::Awake, Step::OnEnable, Step::OnDisable, Step::OnDestroy})
        for (Change c :
             {Change::AddComponent, Change::AddChild, Change::DestroySibling, Change::Reparent, Change::SwitchOff})
            out.push_back({s, c});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Callbacks, Mutation, ::testing::ValuesIn(AllMutations()),
                         [](const auto& info) { return MutationName(info.param); });

TEST(Activation, AddingToANodeBeingDestroyedIsRefusedWithAnError) {
    TestEngine t;
    Node& n = t.scene().CreateNode("n");
    Counts late;
    n.Destroy();
    // Even when refused, the call returns a usable reference, to a component already marked for
    // destruction.
    Counter& c = n.AddComponent<Counter>(late);
    n.AddChild("late");
    EXPECT_TRUE(c.destroyPending());
    t.Frames(1);
    // Never awoken, so it is dropped without OnDestroy.
    EXPECT_EQ(late.awake, 0);
    EXPECT_EQ(late.destroy, 0);
    EXPECT_TRUE(t.scene().root().children().empty());
    EXPECT_EQ(t.log.errors(),
              (std::vector<std::string>{"cannot add the component Counter to n: the node is being destroyed",
                                        "cannot add the child late to n: the node is being destroyed"}));
}

}  // namespace
