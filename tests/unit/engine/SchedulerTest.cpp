#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/Widgets.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

class Timed : public Component {
    ENGINE_COMPONENT(Timed)
public:
    int fired = 0;
    std::vector<std::string> steps;
    static void Describe(Bindings& b) { b.Method("Fire", &Timed::Fire); }
    void Fire() { ++fired; }

    Routine TwoWaits() {
        steps.push_back("begin");
        co_await WaitSeconds{0.5f};
        steps.push_back("half");
        co_await NextFrame{};
        steps.push_back("next");
        co_await WaitSeconds{1};
        steps.push_back("end");
    }
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    }
};

struct SchedulerTest : ::testing::Test {
    TestEngine t;
    Timed* timed = nullptr;
    void SetUp() override { timed = &t.scene().CreateNode("n").AddComponent<Timed>(); }
};

TEST_F(SchedulerTest, DelayedCallByNameFiresAfterExactlyItsFrames) {
    timed->Invoke("Fire", 1);
    EXPECT_TRUE(timed->IsInvoking("Fire"));
    t.Frames(59);
    EXPECT_EQ(timed->fired, 0);
    t.Frames(1);
    EXPECT_EQ(timed->fired, 1);
    EXPECT_FALSE(timed->IsInvoking("Fire"));
}

TEST_F(SchedulerTest, CancelledOrOrphanedDelayedCallsNeverRun) {
    timed->Invoke("Fire", 0.1f);
    timed->CancelInvoke("Fire");
    t.Frames(10);
    EXPECT_EQ(timed->fired, 0);

    int ran = 0;
    Node& doomed = t.scene().CreateNode("doomed");
    t.engine.scheduler().Invoke(Owner::Of(doomed), "x", 0.1f, [&] { ++ran; });
    doomed.Destroy();
    t.Frames(10);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(t.engine.scheduler().size(), 0u);
}

TEST_F(SchedulerTest, DelayedCallOfAMissingMethodIsLogged) {
    timed->Invoke("Nope", 0);
    t.Frames(1);
    EXPECT_EQ(t.log.errors(), std::vector<std::string>{"no method Nope on n"});
}

TEST_F(SchedulerTest, RoutineRunsItsFirstStepAtOnceThenFollowsTheClock) {
    timed->StartCoroutine(timed->TwoWaits());
    EXPECT_EQ(timed->steps, std::vector<std::string>{"begin"});
    t.Frames(29);
    EXPECT_EQ(timed->steps.size(), 1u);
    t.Frames(1);
    EXPECT_EQ(timed->steps.back(), "half");
    t.Frames(1);
    EXPECT_EQ(timed->steps.back(), "next");
    t.Frames(59);
    EXPECT_EQ(timed->steps.back(), "next");
    t.Frames(1);
    EXPECT_EQ(timed->steps.back(), "end");
    EXPECT_EQ(t.engine.scheduler().size(), 0u);
}

TEST_F(SchedulerTest, RoutineStopsByNameOrWithItsNode) {
    timed->StartCoroutine(timed->TwoWaits(), "walk");
    timed->StopCoroutine("other");
    timed->StopCoroutine("walk");
    t.Frames(120);
    EXPECT_EQ(timed->steps, std::vector<std::string>{"begin"});

    Timed& second = t.scene().CreateNode("m").AddComponent<Timed>();
    second.StartCoroutine(second.TwoWaits());
    std::vector<std::string>* steps = &second.steps;
    EXPECT_EQ(steps->size(), 1u);
    second.node().Destroy();
    t.Frames(120);  // must not touch the freed component
    EXPECT_EQ(t.engine.scheduler().size(), 0u);
}

TEST_F(SchedulerTest, ExceptionInARoutineIsLoggedAndEndsOnlyThatRoutine) {
    timed->StartCoroutine(timed->Throws());
    timed->StartCoroutine(timed->TwoWaits());
    t.Frames(31);
    EXPECT_EQ(t.log.errors(), std::vector<std::string>{"routine failed"});
    EXPECT_EQ(timed->steps.back(), "next");
}

TEST(RawRequestTest, RoutineWaitsForAnAsynchronousRead) {
    testing_support::TempDir assets;
    std::filesystem::create_directories(assets.path() / "raw");
    std::ofstream(assets.path() / "raw" / "English") << "title=Diary";
    {
        EngineOptions o;
        o.assets = assets.path();
        TestEngine t(o);
        std::string got;
        auto reader = [&]() -> Routine {
            auto req = t.engine.resources().RequestRaw(t.engine.resources().rawFolderPath() + "/English");
            EXPECT_FALSE(req->isDone());
            co_await WaitFor{*req};
            got = req->text();
        };
        Node& n = t.scene().CreateNode("reader");
        t.engine.scheduler().StartRoutine(Owner::Of(n), reader());
        EXPECT_EQ(got, "");
        t.Frames(1);
        EXPECT_EQ(got, "title=Diary");
    }
}

}  // namespace
