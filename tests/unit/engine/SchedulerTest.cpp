/*
 * Steps a test engine frame by frame and checks when the scheduler runs delayed calls, coroutines
 * and frame callbacks, and when it drops them. Work belongs to an owner, a node or component, and
 * goes away when that owner is destroyed. The first tests use a component's own helpers at 60
 * frames a second. The table then calls the scheduler directly, records every event with its frame
 * number and compares the exact sequence. The last tests cover what the scheduler reports about
 * pending work and a coroutine waiting on a file read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Widgets.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

// Test component that counts calls made by name and logs how far its coroutines got.
class Timed : public Component {
    ENGINE_COMPONENT(Timed)
public:
    int fired = 0;
    std::vector<std::string> steps;
    // Registers Fire under its name, which is how Invoke("Fire") finds it. A name not registered
    // here, such as "Nope", ends up as a logged error.
    static void Describe(Bindings& b) { b.Method("Fire", &Timed::Fire); }
    void Fire() { ++fired; }

    // At 60 frames a second "half" comes in frame 30, "next" in frame 31 and "end" in frame 91,
    // since the last second counts from the moment that wait begins.
    Routine TwoWaits() {
        steps.push_back("begin");
        co_await WaitSeconds{0.5f};
        steps.push_back("half");
        co_await NextFrame{};
        steps.push_back("next");
        co_await WaitSeconds{1};
        steps.push_back("end");
    }
    // Suspends before throwing, so the exception arises while a frame runs and not inside
    // StartCoroutine.
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    }
};

struct SchedulerTest : ::testing::Test {
    TestEngine t;
    Timed* timed = nullptr;
    // The pointer is valid as long as node "n" lives; no test in this fixture destroys that node.
    void SetUp() override { timed = &t.scene().CreateNode("n").AddComponent<Timed>(); }
};

TEST_F(SchedulerTest, DelayedCallByNameFiresAfterExactlyItsFrames) {
    // One second is 60 frames: nothing may have run after 59, and the call comes in the 60th.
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
    // Ten frames go past the 6 that 0.1 seconds take, so a call that survived would show.
    t.Frames(10);
    EXPECT_EQ(timed->fired, 0);

    int ran = 0;
    Node& doomed = t.scene().CreateNode("doomed");
    t.engine.scheduler().Invoke(Owner::Of(doomed), "x", 0.1f, [&] { ++ran; });
    doomed.Destroy();
    t.Frames(10);
    EXPECT_EQ(ran, 0);
    // The entry must leave the queue as well, not merely be skipped when it comes due.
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
    // Frames so far: 29 here, then 30, 31, 90 and 91, checking both sides of the two timed waits.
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
    // Stopping a name that no routine carries is accepted.
    timed->StopCoroutine("other");
    timed->StopCoroutine("walk");
    t.Frames(120);
    EXPECT_EQ(timed->steps, std::vector<std::string>{"begin"});

    Timed& second = t.scene().CreateNode("m").AddComponent<Timed>();
    second.StartCoroutine(second.TwoWaits());
    // Points into the component, so it may be read only before Destroy below.
    std::vector<std::string>* steps = &second.steps;
    EXPECT_EQ(steps->size(), 1u);
    second.node().Destroy();
    t.Frames(120);  // must not touch the freed component
    EXPECT_EQ(t.engine.scheduler().size(), 0u);
}

TEST_F(SchedulerTest, ExceptionInARoutineIsLoggedAndEndsOnlyThatRoutine) {
    timed->StartCoroutine(timed->Throws());
    timed->StartCoroutine(timed->TwoWaits());
    // The throwing routine fails in frame 1, while the other goes on to "next" in frame 31.
    t.Frames(31);
    EXPECT_EQ(t.log.errors(), std::vector<std::string>{"routine failed"});
    EXPECT_EQ(timed->steps.back(), "next");
}

// What ran in which frame, as "frame:label", for the table below.
struct Trace {
    // Must come first: the references below are initialised from it.
    TestEngine t;
    Scheduler& s = t.engine.scheduler();
    Node& a = t.scene().CreateNode("a");
    Node& b = t.scene().CreateNode("b");
    std::vector<std::string> seen;

    // The frame count is still 0 during set-up, so steps taken before any frame are marked "0:".
    void Mark(const std::string& label) { seen.push_back(std::to_string(t.engine.time().frameCount) + ":" + label); }
    // Copies the label, because the callback runs after the caller's string is gone. It also keeps
    // a pointer to this Trace, which therefore must not be moved while callbacks are pending.
    std::function<void()> Marker(std::string label) {
        return [this, label] { Mark(label); };
    }
};

// Parameters are copied into the routine's frame, so these outlive the caller's locals.
Routine MarkSteps(Trace* tr, std::string label, int steps) {
    // Also waits after the last mark, so the routine stays scheduled for one frame beyond its
    // final label.
    for (int i = 0; i < steps; ++i) {
        tr->Mark(label);
        co_await NextFrame{};
    }
}

// Polls `ready` (marking each poll as "<label>?") and marks "<label>" once it holds.
Routine WaitThenMark(Trace* tr, std::string label, std::function<bool()> ready) {
    // Lives in the routine's own frame, so the condition stays valid across all polls. When it
    // holds, the routine goes on in that same frame.
    WaitUntil until{[tr, label, ready] {
        tr->Mark(label + "?");
        return ready();
    }};
    co_await until;
    tr->Mark(label);
}

struct TickCase {
    const char* name;
    std::vector<float> frames;  // durations of the frames run after set-up
    std::function<void(Trace&)> setUp;
    // Compared as a whole, so order within a frame matters as well as the frame numbers.
    std::vector<std::string> expected;
};

constexpr float kFrame = 1.f / 60;

const TickCase kTickCases[] = {
    {"one frame runs delayed calls, then routines, then frame callbacks",
     {kFrame},
     [](Trace& tr) {
         // Added in the reverse of the order they run in, so the result must come from the kind of
         // work and not from the order of registration.
         tr.s.AddFrameCallback(Owner::Of(tr.a), tr.Marker("frame"));
         tr.s.StartRoutine(Owner::Of(tr.a), MarkSteps(&tr, "routine", 2));
         tr.s.Invoke(Owner::Of(tr.a), "call", 0, tr.Marker("call"));
     },
     {"0:routine", "1:call", "1:routine", "1:frame"}},
    {"a repeating call fires every interval",
     std::vector<float>(10, kFrame),
     [](Trace& tr) { tr.s.Invoke(Owner::Of(tr.a), "r", 0.05f, tr.Marker("r"), 0.05f); },
     {"3:r", "6:r", "9:r"}},
    // One call per frame: after a long frame the missed repeats follow one a frame, on
    // their original schedule, rather than all at once.
    {"a repeating call behind by several intervals catches up a call a frame",
     {1.0f, kFrame, kFrame, 1.0f, 0.01f},
     [](Trace& tr) { tr.s.Invoke(Owner::Of(tr.a), "r", 0.25f, tr.Marker("r"), 0.25f); },
     {"1:r", "2:r", "3:r", "4:r", "5:r"}},
    {"a repeating call that cancels itself fires once",
     std::vector<float>(5, 0.1f),
     [](Trace& tr) {
         // The last argument is the repeat interval. Four more frames of 0.1 seconds follow the
         // first call, enough for a repeat to show if cancelling from inside the callback failed.
         tr.s.Invoke(
             Owner::Of(tr.a), "r", 0.1f,
             [&tr] {
                 tr.Mark("r");
                 tr.s.CancelInvoke(Owner::Of(tr.a), "r");
             },
             0.1f);
     },
     {"1:r"}},
    {"a delayed call cancels one due later in the same frame",
     {1.0f},
     [](Trace& tr) {
         // Both calls fall due within the single one-second frame. The late one is added first, so
         // the early one can cancel it only if calls run by due time.
         tr.s.Invoke(Owner::Of(tr.b), "late", 0.5f, tr.Marker("late"));
         tr.s.Invoke(Owner::Of(tr.a), "early", 0.2f, [&tr] {
             tr.Mark("early");
             tr.s.CancelInvokes(Owner::Of(tr.b));
         });
     },
     {"1:early"}},
    {"a delayed call added during a frame waits for the next, even when already due",
     {kFrame, kFrame},
     [](Trace& tr) {
         tr.s.Invoke(Owner::Of(tr.a), "first", 0, [&tr] {
             tr.Mark("first");
             // A delay of -1 puts the due time in the past. Running it within the same frame would
             // let a call that keeps adding calls hold that frame forever.
             tr.s.Invoke(Owner::Of(tr.a), "added", -1, tr.Marker("added"));
         });
     },
     {"1:first", "2:added"}},
    {"a frame callback added by a delayed call starts in the next frame",
     {kFrame, kFrame, kFrame},
     [](Trace& tr) {
         tr.s.Invoke(Owner::Of(tr.a), "add", 0, [&tr] {
             tr.Mark("add");
             // Frame callbacks run after delayed calls, so this one could still have run in frame
             // 1; it must wait for frame 2.
             tr.s.AddFrameCallback(Owner::Of(tr.a), tr.Marker("frame"));
         });
     },
     {"1:add", "2:frame", "3:frame"}},
    {"a frame callback added by a routine step starts in the next frame",
     {kFrame, kFrame},
     [](Trace& tr) {
         // The Trace goes in as a parameter, which is copied into the coroutine's frame. A capture
         // would live in the lambda object, which is gone once set-up returns.
         auto adder = [](Trace* tr) -> Routine {
             co_await NextFrame{};
             tr->Mark("add");
             tr->s.AddFrameCallback(Owner::Of(tr->a), tr->Marker("frame"));
         };
         tr.s.StartRoutine(Owner::Of(tr.a), adder(&tr));
     },
     {"1:add", "2:frame"}},
    {"a frame callback added by a frame callback starts in the next frame",
     {kFrame, kFrame},
     [](Trace& tr) {
         tr.s.AddFrameCallback(Owner::Of(tr.a), [&tr, added = false]() mutable {
             tr.Mark("outer");
             // exchange returns the old flag, so inner is added on the first run only, although
             // outer runs every frame. In frame 2 inner follows outer, in order of registration.
             if (!std::exchange(added, true)) tr.s.AddFrameCallback(Owner::Of(tr.a), tr.Marker("inner"));
         });
     },
     {"1:outer", "2:outer", "2:inner"}},
    {"a routine started by a delayed call takes its first step at once, its next a frame later",
     {kFrame, kFrame, kFrame},
     [](Trace& tr) {
         // Frame 1 still has its routine pass to come after this call, yet the new routine must
         // not take a second step in it.
         tr.s.Invoke(Owner::Of(tr.a), "start", 0,
                     [&tr] { tr.s.StartRoutine(Owner::Of(tr.a), MarkSteps(&tr, "step", 2)); });
     },
     {"1:step", "2:step"}},
    {"frame callbacks removed by id: by themselves and by an earlier one",
     {kFrame, kFrame, kFrame},
     [](Trace& tr) {
         // A callback's id is known only after it has been added, too late to capture by value.
         // The shared slots are created first and filled in by the assignments below.
         auto self = std::make_shared<Scheduler::Id>();
         auto other = std::make_shared<Scheduler::Id>();
         tr.s.AddFrameCallback(Owner::Of(tr.a), [&tr, other] {
             tr.Mark("remover");
             // In frame 2 this runs ahead of "other", so that callback has run only in frame 1.
             if (tr.t.engine.time().frameCount == 2) tr.s.Remove(*other);
         });
         *self = tr.s.AddFrameCallback(Owner::Of(tr.a), [&tr, self] {
             tr.Mark("once");
             tr.s.Remove(*self);
         });
         *other = tr.s.AddFrameCallback(Owner::Of(tr.b), tr.Marker("other"));
     },
     {"1:remover", "1:once", "1:other", "2:remover", "3:remover"}},
    {"removal by id of a delayed call and of a routine",
     {kFrame, kFrame},
     [](Trace& tr) {
         Scheduler::Id call = tr.s.Invoke(Owner::Of(tr.a), "call", 0, tr.Marker("call"));
         Scheduler::Id routine = tr.s.StartRoutine(Owner::Of(tr.a), MarkSteps(&tr, "step", 3));
         tr.s.Invoke(Owner::Of(tr.a), "keep", 0, tr.Marker("keep"));
         // Both are removed before any frame runs: the call never fires, and the routine keeps
         // just the step it took when started. "keep" shows that other entries of the same owner
         // stay.
         tr.s.Remove(call);
         tr.s.Remove(routine);
     },
     {"0:step", "1:keep"}},
    {"a routine stopped by an earlier routine in the same frame takes no step",
     {kFrame, kFrame},
     [](Trace& tr) {
         auto stopper = [](Trace* tr) -> Routine {
             co_await NextFrame{};
             tr->Mark("stop");
             // Both routines are due in frame 1. The stopper was started first and so runs first,
             // leaving the victim with its step from frame 0.
             tr->s.StopRoutine(Owner::Of(tr->b), "victim");
         };
         tr.s.StartRoutine(Owner::Of(tr.a), stopper(&tr));
         tr.s.StartRoutine(Owner::Of(tr.b), MarkSteps(&tr, "victim", 3), "victim");
     },
     {"0:victim", "1:stop"}},
    {"a frame callback whose owner an earlier entry destroys does not run",
     {kFrame, kFrame},
     [](Trace& tr) {
         tr.s.Invoke(Owner::Of(tr.a), "kill", 0, [&tr] {
             tr.Mark("kill");
             // The destroyed node owns the frame callback, whose turn would come later in this
             // same frame.
             tr.b.Destroy();
         });
         tr.s.AddFrameCallback(Owner::Of(tr.b), tr.Marker("frame"));
     },
     {"1:kill"}},
    {"a routine waiting until a condition polls it every frame and goes on once it holds",
     {kFrame, kFrame, kFrame, kFrame},
     [](Trace& tr) {
         // The first poll comes in frame 1, not at the start. Frames 1 and 2 fail, frame 3
         // succeeds and continues at once, and frame 4 has nothing left to poll.
         tr.s.StartRoutine(Owner::Of(tr.a),
                           WaitThenMark(&tr, "go", [&tr] { return tr.t.engine.time().frameCount >= 3; }));
     },
     {"1:go?", "2:go?", "3:go?", "3:go"}},
    {"a waiting routine stopped by name is polled no more",
     {kFrame, kFrame, kFrame},
     [](Trace& tr) {
         tr.s.StartRoutine(Owner::Of(tr.a), WaitThenMark(&tr, "go", [] { return false; }), "wait");
         tr.s.StartRoutine(Owner::Of(tr.a), WaitThenMark(&tr, "other", [] { return false; }), "other");
         // One and a half frames is past the end of frame 1, so this fires in frame 2, before that
         // frame's polls. "go" is polled once, while "other" carries on.
         tr.s.Invoke(Owner::Of(tr.a), "stop", 1.5f * kFrame, [&tr] {
             tr.Mark("stop");
             tr.s.StopRoutine(Owner::Of(tr.a), "wait");
         });
     },
     {"1:go?", "1:other?", "2:stop", "2:other?", "3:other?"}},
    {"a waiting routine whose owner is destroyed is polled no more",
     {kFrame, kFrame, kFrame},
     [](Trace& tr) {
         // The condition is already true, so a single poll would let the routine mark "go".
         // Neither mark may appear, since the node dies before the polls of frame 1.
         tr.s.StartRoutine(Owner::Of(tr.b), WaitThenMark(&tr, "go", [] { return true; }), "wait");
         tr.s.Invoke(Owner::Of(tr.a), "kill", 0, [&tr] {
             tr.Mark("kill");
             tr.b.Destroy();
         });
     },
     {"1:kill"}},
};

TEST(SchedulerTickTest, TableOfCases) {
    for (const TickCase& c : kTickCases) {
        SCOPED_TRACE(c.name);
        // A fresh engine for each case, so frame numbers start again from 0.
        Trace tr;
        c.setUp(tr);
        for (float dt : c.frames) tr.t.engine.RunFrame(dt);
        EXPECT_EQ(tr.seen, c.expected);
        EXPECT_TRUE(tr.t.log.errors().empty());
    }
}

TEST(SchedulerTickTest, DeadlineAndFrameWorkFollowWhatIsWaiting) {
    Trace tr;
    Scheduler& s = tr.s;
    EXPECT_EQ(s.NextDeadline(), std::nullopt);
    EXPECT_FALSE(s.HasFrameWork());

    // Time-only work: a deadline, nothing to do per frame.
    Scheduler::Id call = s.Invoke(Owner::Of(tr.a), "call", 2, [] {});
    s.Invoke(
        Owner::Of(tr.a), "repeat", 0.5f, [] {}, 0.25f);
    auto sleeper = []() -> Routine { co_await WaitSeconds{1}; };
    s.StartRoutine(Owner::Of(tr.b), sleeper());
    // The earliest of 2, 0.5 and 1 second.
    EXPECT_EQ(s.NextDeadline(), 0.5);
    EXPECT_FALSE(s.HasFrameWork());

    tr.t.engine.RunFrame(0.5f);  // the repeat fires and moves on by its interval
    // 0.5 + 0.25. The sums are exact in binary, so plain equality works.
    EXPECT_EQ(s.NextDeadline(), 0.75);
    s.CancelInvoke(Owner::Of(tr.a), "repeat");
    EXPECT_EQ(s.NextDeadline(), 1.0);  // the routine: one second from when it began waiting, in frame 0

    // A routine polling a condition needs every frame but sets no deadline.
    bool ready = false;
    auto poller = [](bool* ready) -> Routine {
        WaitUntil until{[ready] { return *ready; }};
        co_await until;
        co_await WaitSeconds{0.25f};
    };
    s.StartRoutine(Owner::Of(tr.a), poller(&ready), "poll");
    EXPECT_TRUE(s.HasFrameWork());
    EXPECT_EQ(s.NextDeadline(), 1.0);
    ready = true;
    // The clock reaches 0.6 and the new wait adds 0.25, giving 0.85. Since 0.1f is not exact, the
    // check allows a small difference.
    tr.t.engine.RunFrame(0.1f);  // now waits on time again
    EXPECT_FALSE(s.HasFrameWork());
    EXPECT_NEAR(s.NextDeadline().value_or(0), 0.85, 1e-6);

    Scheduler::Id frame = s.AddFrameCallback(Owner::Of(tr.a), [] {});
    EXPECT_TRUE(s.HasFrameWork());
    s.Remove(frame);
    EXPECT_FALSE(s.HasFrameWork());

    s.Remove(call);
    s.StopRoutine(Owner::Of(tr.a), "poll");
    // With the call due at 2 and the poller's wait until 0.85 gone, the sleeper's deadline is the
    // one left.
    EXPECT_EQ(s.NextDeadline(), 1.0);
    tr.b.Destroy();  // the sleeping routine goes with its node
    // The deadline and size are checked after a further frame, once the destroyed owner's entry
    // has been cleared out.
    tr.t.engine.RunFrame(0.01f);
    EXPECT_EQ(s.NextDeadline(), std::nullopt);
    EXPECT_FALSE(s.HasFrameWork());
    EXPECT_EQ(s.size(), 0u);
}

TEST(RawRequestTest, RoutineWaitsForAnAsynchronousRead) {
    testing_support::TempDir assets;
    std::filesystem::create_directories(assets.path() / "raw");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // engine reads it.
    std::ofstream(assets.path() / "raw" / "English") << "title=Diary";
    {
        EngineOptions o;
        o.assets = assets.path();
        TestEngine t(o);
        std::string got;
        // The captures live in this lambda object, so it has to stay in scope until the routine
        // has finished.
        auto reader = [&]() -> Routine {
            auto req = t.engine.resources().RequestRaw(t.engine.resources().rawFolderPath() + "/English");
            EXPECT_FALSE(req->isDone());
            // Waits on the request object itself, which req keeps alive in the routine's frame.
            co_await WaitFor{*req};
            got = req->text();
        };
        Node& n = t.scene().CreateNode("reader");
        t.engine.scheduler().StartRoutine(Owner::Of(n), reader());
        // StartRoutine has already run the routine up to its wait, so the request is made but
        // nothing has been read into got.
        EXPECT_EQ(got, "");
        // A single frame both completes the read and resumes the routine.
        t.Frames(1);
        EXPECT_EQ(got, "title=Diary");
    }
}

}  // namespace
