/*
 * Checks that tweens reach their targets at the right time, call their completion once, and end
 * quietly when killed or when their node is destroyed. Each test starts tweens on nodes of a fresh
 * engine and moves time on by running frames, so durations turn into frame counts. Completions
 * record what happened, and one test starts further tweens from inside them.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/Tween.h"
#include "engine/Widgets.h"
#include "support/TestEngine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

struct TweenTest : ::testing::Test {
    TestEngine t;
    Node* node = nullptr;
    void SetUp() override {
        node = &t.scene().CreateNode("n");
        node->rect().w = node->rect().h = 100;
    }
};

TEST_F(TweenTest, ALinearTweenReachesItsTargetInItsFramesAndCompletesOnce) {
    Image& image = node->AddComponent<Image>();
    image.fillAmount = 0;
    int completed = 0;
    Tween::Fill(image, 1, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    // Half of the 0.5 s: 15 frames of 1/60 s are 0.25 s, so a linear fill stands at 0.5.
    t.Frames(15);
    EXPECT_NEAR(image.fillAmount, 0.5f, 1e-4);
    EXPECT_EQ(completed, 0);
    t.Frames(15);
    // Compared exactly: the last step must land on the target itself, not on a sum of small steps.
    EXPECT_EQ(image.fillAmount, 1);
    EXPECT_EQ(completed, 1);
    t.Frames(5);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, EasesStartAndEndOnTheirEndpoints) {
    for (Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad}) {
        EXPECT_EQ(EaseValue(ease, 0), 0);
        EXPECT_EQ(EaseValue(ease, 1), 1);
    }
    EXPECT_LT(EaseValue(Ease::InQuad, 0.5f), 0.5f);
    EXPECT_GT(EaseValue(Ease::OutQuad, 0.5f), 0.5f);
}

// A chain started from completions keeps time with a routine's wait of the same length,
// whatever the frames' durations.
TEST_F(TweenTest, AChainOfStepsEndsWithTheTimeItAddsUpTo) {
    for (float dt : {1.f / 60, 0.1f, 0.5f}) {
        SCOPED_TRACE(dt);
        node->rect().w = node->rect().h = 114;
        std::vector<float> sizes;
        // A named std::function, so that the completion can call it again for the next step.
        std::function<void(int)> step = [&](int i) {
            if (i == 4) return;
            float target = i % 2 == 0 ? 144.f : 114.f;
            // i is captured by value because the parameter is gone by the time the completion
            // runs; the locals taken by reference live until the loop below ends.
            Tween::Size(*node, {target, target}, 0.25f).SetEase(Ease::Linear).OnComplete([&, i] {
                // Reads the node rather than the target, which proves that the final size is
                // written before the completion is called.
                sizes.push_back(node->rect().w);
                step(i + 1);
            });
        };
        step(0);
        const double start = t.engine.time().time;
        while (sizes.size() < 4 && t.engine.time().time - start < 3) t.Frames(1, dt);
        EXPECT_EQ(sizes, (std::vector<float>{144, 114, 144, 114}));
        // Four steps of 0.25 s make 1 s even when frames don't divide them. At 0.1 s a frame, a
        // step that dropped its overshoot would take 0.3 s and the chain 1.2 s; at 0.5 s, two
        // steps must fit in one frame.
        EXPECT_NEAR(t.engine.time().time - start, 1.0, 1e-3);
        EXPECT_TRUE(t.engine.tweens().empty());
    }
}

TEST_F(TweenTest, AKilledTweenStopsWhereItIsAndATweenDiesWithItsNode) {
    int completed = 0;
    Tween x = Tween::LocalX(*node, 100, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    t.Frames(30);
    x.Kill();
    EXPECT_FALSE(x.active());
    float at = node->rect().x;
    EXPECT_NEAR(at, 50, 0.1);
    t.Frames(60);
    EXPECT_EQ(node->rect().x, at);

    Node& other = t.scene().CreateNode("other");
    Tween::LocalY(other, 10, 0.5f).OnComplete([&] { ++completed; });
    other.Destroy();
    t.Frames(60);
    // Both tweens count into the same variable, so zero covers the killed one and the one whose
    // node was destroyed.
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(t.engine.tweens().empty());
}

TEST_F(TweenTest, AFailingCompletionIsLoggedAndOtherTweensGoOn) {
    Image& image = node->AddComponent<Image>();
    image.color = {0, 0, 0, 0};
    Tween::Alpha(node->AddComponent<CanvasGroup>(), 0, 0.1f).OnComplete([] { throw std::runtime_error("boom"); });
    Tween::Colour(image, {1, 1, 1, 1}, 0.2f);
    // 12 frames are 0.2 s: the throwing completion comes at about half of that, and the colour
    // tween must still get to its end.
    t.Frames(12);
    EXPECT_EQ(node->GetComponent<CanvasGroup>()->alpha, 0);
    EXPECT_EQ(image.color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(t.log.errors(), std::vector<std::string>{"boom"});
}

}  // namespace
