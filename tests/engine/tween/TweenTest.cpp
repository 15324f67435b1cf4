/*
 * Drives float tweens frame by frame on a manual clock and compares the recorded writes,
 * completions and handle states. A tween is made from a getter, a setter, an end value and a
 * duration, then configured through chained calls. The tween pass of each frame runs after the
 * component updates; it reads the start value when play begins, then eases and writes. The tests
 * end tweens by time, Complete, Kill, a destroyed target or a throwing setter, and check whether a
 * last write and the callback still come. Frames last a quarter second, which keeps the expected
 * fractions simple.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenFixture.h"

namespace {

using engine::Ease;

class TweenTest : public TweenFixture {};

TEST_F(TweenTest, FollowsItsEaseAndEndsExactlyOnTheEndValueThenCallsBack) {
    struct Case {
        const char* name;
        bool setEase;
        Ease ease;
        std::vector<float> expected;  // after each quarter second of a 1 s tween from 0 to 10
    };
    // Each list is 10 times the ease at 0.25, 0.5, 0.75 and 1. For the default, OutQuad, the first
    // entry is 10 x (1 - 0.75 x 0.75) = 4.375.
    const Case cases[] = {
        {"linear", true, Ease::Linear, {2.5f, 5, 7.5f, 10}},
        {"library default", false, Ease::Unset, {4.375f, 7.5f, 9.375f, 10}},
        {"in-back dips below the start", true, Ease::InBack, {-0.641f, -0.877f, 1.826f, 10}},
        {"out-elastic ends on the value, not near it", true, Ease::OutElastic, {9.116f, 10.156f, 10.055f, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0;
        writes.clear();
        completions = 0;
        auto tween = TweenValue(10, 1).OnComplete(CountCompletion());
        // The default case skips the call, so it covers a tween whose ease was never set, not one
        // set to Unset.
        if (c.setEase) tween.SetEase(c.ease);
        Frames(4, 0.25);
        // Asserted, not just expected, because the loop below indexes the writes by position.
        ASSERT_EQ(writes.size(), 4u);
        for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(writes[i], c.expected[i], 1e-3f);
        // The loop allows an error of 1e-3, but the last write has to be the end value exactly.
        EXPECT_EQ(writes.back(), 10.0f);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(writesAtCompletion, 4);
        EXPECT_FALSE(tween.IsActive());
        Frame(0.25);
        EXPECT_EQ(writes.size(), 4u);
    }
}

TEST_F(TweenTest, ScaledTweensFollowTheTimeScaleAndRealTimeTweensDoNot) {
    struct Case {
        const char* name;
        bool ignoreTimeScale;
        float scale;
        float afterOneRealSecond;
    };
    const Case cases[] = {
        {"scaled at 0.5", false, 0.5f, 5},
        {"scaled at 0 stands still", false, 0.0f, 0},
        {"real at 0.5", true, 0.5f, 10},
        {"real at 0", true, 0.0f, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0;
        runtime.GetTime().SetTimeScale(c.scale);
        auto tween = TweenValue(10, 1).SetEase(Ease::Linear).SetIgnoreTimeScale(c.ignoreTimeScale);
        // Four frames make one real second. At scale 0.5 a scaled tween covers half of its 1 s and
        // stands at 5, while a real-time one has reached 10 at either scale.
        Frames(4, 0.25);
        EXPECT_FLOAT_EQ(value, c.afterOneRealSecond);
        // The scaled tweens are still active here, and one left alive would go on writing the
        // shared value during the next case.
        tween.Kill();
    }
}

TEST_F(TweenTest, StartValueIsReadWhenPlayingBeginsAfterTheDelay) {
    value = 1;
    // The returned handle is dropped, which does not end the tween: the frames below still advance
    // it.
    TweenValue(5, 1).SetEase(Ease::Linear).SetDelay(0.375f);
    value = 2;  // changed after the tween was made
    Frame(0.25);
    EXPECT_TRUE(writes.empty()) << "nothing is written during the delay";
    value = 4;  // the value at the moment playing begins is the start
    Frame(0.25);
    // 0.5 s of tween time passed the 0.375 s delay: 0.125 of play from 4 towards 5.
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_FLOAT_EQ(writes[0], 4.125f);
}

// Records the target's value at each update and, on request, makes a tween from inside Update, so
// a test can tell on which side of the tween pass the updates run. The target must be set before
// the first frame, because Update reads through it at once.
class MakesTweenInUpdate : public engine::Behaviour {
    ENGINE_CLASS(MakesTweenInUpdate, engine::Behaviour)

public:
    void Update() override {
        seenInUpdate.push_back(*target);
        if (makeNow) {
            // One request makes one tween; later updates only record.
            makeNow = false;
            made = engine::Tweens::To([this] { return *target; }, [this](float v) { *target = v; }, 10, duration).SetEase(Ease::Linear);
        }
    }

    float* target = nullptr;
    float duration = 1;
    bool makeNow = false;
    engine::TweenHandle made;
    std::vector<float> seenInUpdate;
};

TEST_F(TweenTest, RunsAfterTheUpdatesAndCountsTimeFromTheFrameItWasMadeIn) {
    auto* maker = engine::GameObject::Create("maker")->AddComponent<MakesTweenInUpdate>();
    maker->target = &value;
    maker->makeNow = true;
    Frame(0.25);  // made in this frame's update: its delta passed before the tween existed
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(maker->made.IsActive());
    Frame(0.25);
    EXPECT_FLOAT_EQ(value, 2.5f);
    Frame(0.25);
    // Each update sees what the previous frame's pass wrote.
    EXPECT_EQ(maker->seenInUpdate, (std::vector<float>{0, 0, 2.5f}));

    // A tween of no length made in an update ends in that same frame's pass.
    maker->duration = 0;
    maker->makeNow = true;
    // The first tween is still running and writes 7.5 in this pass. The new one was made later and
    // so writes after it, which leaves the value on 10. The handle in the maker now refers to the
    // new tween.
    Frame(0.25);
    EXPECT_EQ(value, 10.0f);
    EXPECT_FALSE(maker->made.IsActive());
}

TEST_F(TweenTest, ATweenOfNoLengthEndsAtItsFirstAdvance) {
    value = 3;
    auto tween = TweenValue(7, 0).OnComplete(CountCompletion());
    // Making the tween writes nothing, even with no length to play; the end value waits for the
    // next pass.
    EXPECT_TRUE(writes.empty());
    EXPECT_TRUE(tween.IsActive());
    Frame(0.25);
    EXPECT_EQ(writes, (std::vector<float>{7}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(writesAtCompletion, 1);
}

TEST_F(TweenTest, CompleteWritesTheEndValueThenCallsBackOnceFromAnyPoint) {
    struct Case {
        const char* name;
        int framesBefore;
        float delay;
    };
    const Case cases[] = {
        {"before the first advance", 0, 0},
        {"during the delay", 2, 1},
        {"halfway", 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0;
        writes.clear();
        completions = 0;
        auto tween = TweenValue(10, 1).SetEase(Ease::Linear).SetDelay(c.delay).OnComplete(CountCompletion());
        Frames(c.framesBefore, 0.25);
        // The count so far depends on the case: none before the first advance, none at 0.5 s into
        // a 1 s delay, and three after three frames without a delay. Complete has to add exactly
        // one in each.
        const std::size_t before = writes.size();
        tween.Complete();
        // The second call meets a tween that has already ended and must neither write nor call
        // back.
        tween.Complete();
        ASSERT_EQ(writes.size(), before + 1);
        EXPECT_EQ(writes.back(), 10.0f);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(writesAtCompletion, static_cast<int>(before + 1));
        EXPECT_FALSE(tween.IsActive());
        Frames(2, 0.25);
        EXPECT_EQ(writes.size(), before + 1);
    }
}

TEST_F(TweenTest, KillStopsTheTweenWhereItIsWithoutCallbacks) {
    auto tween = TweenValue(10, 1).SetEase(Ease::Linear).OnComplete(CountCompletion());
    // Two frames are half of the 1 s, so the value stands at 5. It has to stay there through four
    // more frames and a late Complete.
    Frames(2, 0.25);
    tween.Kill();
    EXPECT_FALSE(tween.IsActive());
    Frames(4, 0.25);
    tween.Complete();
    EXPECT_FLOAT_EQ(value, 5);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, ASetterOrCallbackMayEndItsOwnTween) {
    // Kill from inside the setter: no more writes, no callback.
    engine::TweenHandle killed;
    int killedWrites = 0;
    // The setter captures the handle variable by reference. It first runs in a later frame, when
    // the assignment on this line has already filled the variable.
    killed = engine::Tweens::To([] { return 0.0f; },
                                [&](float) {
                                    if (++killedWrites == 2) killed.Kill();
                                },
                                1, 1)
                 .OnComplete(CountCompletion());
    // Complete from inside the setter: the end value once more, the callback once.
    engine::TweenHandle completed;
    std::vector<float> completedWrites;
    int completedCallbacks = 0;
    completed = engine::Tweens::To([] { return 0.0f; },
                                   [&](float v) {
                                       completedWrites.push_back(v);
                                       // Complete brings a third write, with the end value. The
                                       // size is then 3, so this condition does not hold again.
                                       if (completedWrites.size() == 2) completed.Complete();
                                   },
                                   1, 1)
                    .OnComplete([&] {
                        ++completedCallbacks;
                        // The callback is already running when these two calls come, so neither
                        // may write or call back again.
                        completed.Kill();
                        completed.Complete();
                    });
    // Six frames are 1.5 s, longer than either tween would last if left alone, so a missed ending
    // would show as extra writes.
    Frames(6, 0.25);
    EXPECT_EQ(killedWrites, 2);
    EXPECT_EQ(completions, 0);
    ASSERT_EQ(completedWrites.size(), 3u);
    EXPECT_EQ(completedWrites.back(), 1.0f);
    EXPECT_EQ(completedCallbacks, 1);
}

TEST_F(TweenTest, ADestroyedTargetEndsTheTweenWithoutCallbacks) {
    struct Case {
        const char* name;
        bool immediate;
    };
    for (const Case& c : {Case{"deferred destroy", false}, Case{"immediate destroy", true}}) {
        SCOPED_TRACE(c.name);
        writes.clear();
        completions = 0;
        engine::GameObject* owner = engine::GameObject::Create("owner");
        // SetTarget alone ties the tween to the owner: the getter and setter work on the fixture's
        // value and never touch that object.
        auto tween = TweenValue(10, 1).SetTarget(owner).OnComplete(CountCompletion());
        Frame(0.25);
        ASSERT_EQ(writes.size(), 1u);
        if (c.immediate)
            engine::Object::DestroyImmediate(owner);
        else
            engine::Object::Destroy(owner);
        Frame(0.25);  // a deferred destroy is carried out at this frame's flush, after the pass
        // The deferred case gets one more write, since the pass comes before the flush, and the
        // immediate case gets none. The count is therefore taken here and compared later.
        const std::size_t written = writes.size();
        EXPECT_FALSE(tween.IsActive());
        tween.Complete();
        Frames(2, 0.25);
        EXPECT_EQ(writes.size(), written);
        EXPECT_EQ(completions, 0);
    }
}

TEST_F(TweenTest, OfTwoTweensOnOneValueTheLaterMadeWritesLast) {
    std::vector<int> writers;
    auto writer = [&](int id) {
        // The id is captured by value because the parameter is gone once the outer lambda returns.
        // The list and the fixture outlive both tweens' frames and can be reached by reference.
        return [&, id](float v) {
            value = v;
            writers.push_back(id);
        };
    };
    engine::Tweens::To([] { return 0.0f; }, writer(1), 10, 1).SetEase(Ease::Linear);
    engine::Tweens::To([] { return 0.0f; }, writer(2), 20, 1).SetEase(Ease::Linear);
    Frames(3, 0.25);
    EXPECT_EQ(writers, (std::vector<int>{1, 2, 1, 2, 1, 2}));
    // At 0.75 s the first tween writes 7.5 and the second 15, and the later write is the one that
    // stays.
    EXPECT_FLOAT_EQ(value, 15);
}

TEST_F(TweenTest, ATweenMadeByACallbackFirstAdvancesInTheNextPass) {
    float second = 0;
    engine::TweenHandle next;
    // With no length, this tween ends in the first pass, so its callback makes the new tween while
    // that pass is still under way.
    TweenValue(1, 0).OnComplete([&] {
        next = engine::Tweens::To([&] { return second; }, [&](float v) { second = v; }, 4, 1).SetEase(Ease::Linear);
    });
    Frame(0.25);
    EXPECT_TRUE(next.IsActive());
    EXPECT_EQ(second, 0.0f);
    second = 2;  // its start value is read in the next pass, so this is where it starts
    Frame(0.25);
    // A quarter of the way from 2 to 4 is 2.5; a start read at creation would have given 1.
    EXPECT_FLOAT_EQ(second, 2.5f);
}

TEST_F(TweenTest, ACallbackMayReplaceItselfWhileItRuns) {
    engine::TweenHandle tween;
    std::string seen;
    const std::string label(64, 'x');  // too long for the function's inline storage
    tween = TweenValue(1, 0).OnComplete([&, label] {
        // This replaces the stored function while it is the one running. If that destroyed the
        // running function, its copy of the label would be gone when the next line reads it.
        tween.OnComplete([] {});
        seen = label;
    });
    Frame(0.25);
    EXPECT_EQ(seen, label);
}

TEST_F(TweenTest, EndedTweensReleaseWhatTheirCallbacksHold) {
    auto held = std::make_shared<int>(0);
    // Getter, setter and callback each hold their own copy of the pointer, so a tween that kept
    // even one of them would leave the count above 1.
    auto killed = engine::Tweens::To([held] { return 0.0f; }, [held](float) {}, 1, 1).OnComplete([held] {});
    auto completed = engine::Tweens::To([held] { return 0.0f; }, [held](float) {}, 1, 1).OnComplete([held] {});
    auto ranOut = engine::Tweens::To([held] { return 0.0f; }, [held](float) {}, 1, 0.25f).OnComplete([held] {});
    // This frame plays the 0.25 s tween to its end. The other two are still running and are ended
    // by hand below.
    Frame(0.25);
    killed.Kill();
    completed.Complete();
    Frames(2, 0.25);
    // Only the local pointer is left, although the three handles are still in scope: a handle does
    // not keep the callbacks alive.
    EXPECT_EQ(held.use_count(), 1);
}

TEST_F(TweenTest, UnusableInputIsReportedAndGivesASafeTween) {
    const float nan = std::numeric_limits<float>::quiet_NaN();

    auto none = engine::Tweens::To([] { return 0.0f; }, nullptr, 1, 1);
    ExpectErrors(1, "no setter");
    // The handle of a tween that could not be made still takes the whole chain of calls, and none
    // of them makes it active.
    none.SetEase(Ease::Linear).SetDelay(1).OnComplete([] {});
    none.Complete();
    none.Kill();
    EXPECT_FALSE(none.IsActive());
    engine::Tweens::To(nullptr, [](float) {}, 1, 1);
    ExpectErrors(1, "no getter");

    // A duration that is not a number is read as 0: the tween ends at its first advance.
    value = 0;
    TweenValue(3, nan).OnComplete(CountCompletion());
    ExpectErrors(1, "duration");
    Frame(0.25);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(completions, 1);

    // A negative delay is read as 0.
    TweenValue(6, 0).SetDelay(-1);
    ExpectErrors(1, "delay");
    Frame(0.25);
    EXPECT_EQ(value, 6.0f);

    // A non-finite end value holds the value still; the callback still comes at the end.
    TweenValue(std::numeric_limits<float>::infinity(), 0.5f).OnComplete(CountCompletion());
    ExpectErrors(1, "end value");
    // Three frames are 0.75 s, past the 0.5 s duration. The count of 2 below includes the
    // completion from the NaN duration above.
    Frames(3, 0.25);
    EXPECT_EQ(value, 6.0f);
    EXPECT_EQ(completions, 2);

    // An ease number outside the list falls back to the default.
    auto tween = TweenValue(10, 1).SetEase(static_cast<Ease>(77));
    ExpectErrors(1, "ease");
    tween.Kill();
}

TEST_F(TweenTest, AThrowingSetterIsLoggedAndEndsOnlyItsOwnTween) {
    int failing = 0;
    // Made first, so it runs ahead of the other tween in the pass. An exception that escaped would
    // keep the second tween from reaching 5.
    auto broken = engine::Tweens::To([] { return 0.0f; },
                                     [&](float) {
                                         ++failing;
                                         throw std::runtime_error("setter broke");
                                     },
                                     1, 1);
    TweenValue(10, 1).SetEase(Ease::Linear);
    Frames(2, 0.25);
    ExpectLog(engine::LogLevel::Exception, 1, "setter broke");
    // One call in two frames: the throw ended the tween, so the second pass did not run its
    // setter.
    EXPECT_EQ(failing, 1);
    EXPECT_FALSE(broken.IsActive());
    EXPECT_FLOAT_EQ(value, 5);
}

}  // namespace
