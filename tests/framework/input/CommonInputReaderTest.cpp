/*
 * Drives a touch-drag reader with fingers, mouse events and bus keys, and compares the events it
 * raises with an expected journal. A touch reaches the engine in a frame, the down or up key
 * follows on the bus, and the reader then starts, moves or ends its drag. While a drag runs,
 * reports come from the physics steps. TakeJournal empties both the journal and the stored
 * reports, so later checks see only what happened since the last call.
 */
#include <cmath>

#include "tests/framework/input/ReaderFixture.h"

namespace {

class CommonInputReaderTest : public ReaderFixture {};

TEST_F(CommonInputReaderTest, ADragIsPointerDownThenAReportInEveryPhysicsStepThenPointerUp) {
    CommonInputReader* reader = MakeReader();
    reader->Initialize();
    // Press runs its frame before it sends the key, so the reader is not yet dragging during that
    // frame's physics step and the journal holds only the down event.
    Press(0, 100, 200);
    EXPECT_TRUE(reader->IsDrag());
    EXPECT_EQ(TakeJournal(), Lines({"down 100,200"})) << "no report before the press is known";

    Move(0, 103, 204);
    Frame();
    ASSERT_EQ(drags.size(), 1u);
    const NewInputInfo report = drags[0];
    EXPECT_EQ(report.MousePosition, engine::Vector2(103, 204));
    EXPECT_EQ(report.RealDelta, engine::Vector2(3, 4));
    // RealDelta (3, 4) has length 5, so FrameDelta is that vector divided by its length: (0.6,
    // 0.8).
    EXPECT_TRUE(engine::Vector2::NearlyEqual(report.FrameDelta, {0.6f, 0.8f}));
    EXPECT_EQ(report.FullOffset, engine::Vector2(3, 4));
    EXPECT_TRUE(engine::Vector2::NearlyEqual(report.Direction, {0.6f, 0.8f}));
    EXPECT_FLOAT_EQ(report.Magnitude, 5);
    EXPECT_EQ(reader->MousePosition(), engine::Vector2(103, 204));

    // The journal was not taken after the previous frame, so the three lines are one report from
    // that frame and two from this one, whose 0.04 seconds hold two physics steps.
    Frame(0.04);
    EXPECT_EQ(TakeJournal(), Lines({"drag 103,204", "drag 103,204", "drag 103,204"})) << "one report per physics step";

    Release(0, 110, 200);
    EXPECT_EQ(TakeJournal(), Lines({"drag 110,200", "up"})) << "the release point is reported before the up key arrives";
    EXPECT_FALSE(reader->IsDrag());
    Frame();
    EXPECT_EQ(TakeJournal(), Lines());
}

// RealDelta is measured from a reference point that moves 1.25% of the remaining way to the finger
// after a report. With the finger held at 100, the reports read 100, 98.75, 97.52 and 96.30.
// FrameDelta keeps length 1 throughout, and FullOffset ignores the creep.
TEST_F(CommonInputReaderTest, AFingerHeldStillAfterAFastMoveCreepsTheReferenceByOnePercentAndAQuarter) {
    CommonInputReader* reader = MakeReader();
    reader->Initialize();
    Press(0, 0, 0);
    Move(0, 100, 0);
    Frames(4);
    ASSERT_EQ(drags.size(), 4u);
    float expected = 100;
    for (const NewInputInfo& report : drags) {
        EXPECT_NEAR(report.RealDelta.x, expected, 1e-3f);
        EXPECT_EQ(report.FullOffset, engine::Vector2(100, 0)) << "the offset stays measured from the press point";
        EXPECT_EQ(report.FrameDelta, engine::Vector2(1, 0));
        expected *= 1 - 0.0125f;
    }
}

TEST_F(CommonInputReaderTest, TheCoefficientOfConvergenceIsClampedToZeroToOne) {
    struct Case {
        float coefficient;
        float secondDelta;  // RealDelta.x of the report after the finger stopped
    };
    // 2 acts as 1: the reference lands on the finger after the first report, so the second delta
    // is 0. -1 acts as 0: the reference stays at the press point and the delta remains 100. With
    // 0.5 it goes halfway, leaving 50.
    for (const Case c : {Case{2.0f, 0}, Case{1.0f, 0}, Case{0.5f, 50}, Case{0.0f, 100}, Case{-1.0f, 100}}) {
        CommonInputReader* reader = MakeReader({{"_coefficientOfConvergence", c.coefficient}});
        reader->Initialize();
        Press(0, 0, 0);
        Move(0, 100, 0);
        Frames(2);
        ASSERT_EQ(drags.size(), 2u) << c.coefficient;
        EXPECT_EQ(drags[0].RealDelta.x, 100) << c.coefficient;
        EXPECT_EQ(drags[1].RealDelta.x, c.secondDelta) << c.coefficient;
        EXPECT_EQ(drags[1].FrameDelta, c.secondDelta == 0 ? engine::Vector2() : engine::Vector2(1, 0)) << c.coefficient;
        Release(0, 100, 0);
        // The next round makes another reader on the same bus keys and journal. Without this
        // Dispose the old one would still be subscribed and would add its own lines to that round.
        reader->Dispose();
        TakeJournal();
    }
}

TEST_F(CommonInputReaderTest, WhenTheTrackedFingerLiftsTheDragMovesToAFingerThatStays) {
    CommonInputReader* reader = MakeReader();
    reader->Initialize();
    Press(0, 10, 10);
    Press(1, 50, 60);
    EXPECT_EQ(TakeJournal(), Lines({"down 10,10", "drag 10,10"})) << "a second finger's press is ignored during a drag";

    // The frame inside Release still reports the lifted finger at 12,12. Only the up key that
    // follows makes the reader look for another finger, and it takes finger 1.
    Release(0, 12, 12);
    EXPECT_EQ(TakeJournal(), Lines({"drag 12,12", "down 50,60"})) << "handed over: a new press point and no up";
    EXPECT_TRUE(reader->IsDrag());

    Move(1, 50, 70);
    Frame();
    ASSERT_EQ(drags.size(), 1u);
    // Both the press point and the moving reference restart at 50,60 on the handover; a value left
    // over from the first finger would give a far larger offset than (0, 10).
    EXPECT_EQ(drags[0].FullOffset, engine::Vector2(0, 10));
    EXPECT_EQ(drags[0].RealDelta, engine::Vector2(0, 10));
    TakeJournal();

    Release(1, 50, 70);
    EXPECT_EQ(TakeJournal(), Lines({"drag 50,70", "up"}));
}

TEST_F(CommonInputReaderTest, AnUpKeyThatIsNotTheTrackedFingersChangesNothing) {
    CommonInputReader* reader = MakeReader();
    reader->Initialize();
    Press(0, 10, 10);
    // Down with a bare Frame puts a second finger on the screen without a down key, so the reader
    // hears of this finger only through the up key sent by Release.
    Down(1, 30, 30);
    Frame();
    Release(1, 30, 30);
    EXPECT_TRUE(reader->IsDrag());
    EXPECT_EQ(TakeJournal(), Lines({"down 10,10", "drag 10,10", "drag 10,10"}));

    Send("Up");  // the tracked finger is still down
    EXPECT_TRUE(reader->IsDrag());
    EXPECT_EQ(TakeJournal(), Lines());
}

TEST_F(CommonInputReaderTest, ADragLosingItsFingerFromTheTouchListFollowsTheLastTouch) {
    CommonInputReader* reader = MakeReader();
    reader->Initialize();
    Press(0, 10, 10);
    Down(1, 20, 20);
    Down(2, 30, 30);
    // No up key is sent, so the reader has to notice the loss by itself. In the second frame
    // finger 0 is no longer listed, and the reader picks finger 2 at 30,30, the last touch, not
    // finger 1. The new down event and its first report come in that same frame.
    Cancel(0);
    Frame();  // the cancelled finger is still listed: read in place
    Frame();  // now it is gone
    ASSERT_EQ(drags.size(), 2u);
    EXPECT_EQ(drags[1].FullOffset, engine::Vector2()) << "measured from the new press point";
    EXPECT_EQ(drags[1].RealDelta, engine::Vector2());
    EXPECT_EQ(TakeJournal(), Lines({"down 10,10", "drag 10,10", "down 30,30", "drag 30,30"}));
    EXPECT_TRUE(reader->IsDrag());
}

// Ending a drag on Dispose or a forced pointer-up does not wait for the finger: a torn-down
// level or a hidden stick must not leave the drag running.
TEST_F(CommonInputReaderTest, DisposeAndAForcedPointerUpEndARunningDragWhileTheFingerIsDown) {
    for (const bool dispose : {true, false}) {
        CommonInputReader* reader = MakeReader();
        reader->Initialize();
        Press(0, 10, 10);
        if (dispose) {
            reader->Dispose();
            EXPECT_EQ(EventsManager::Instance().SubscriberCount("Down"), 0u);
            EXPECT_EQ(EventsManager::Instance().SubscriberCount("Up"), 0u);
        } else {
            reader->OnPointerUp();
            // The repeated call must be harmless: the journal below holds a single up.
            reader->OnPointerUp();
        }
        EXPECT_FALSE(reader->IsDrag()) << dispose;
        Frame();
        EXPECT_EQ(TakeJournal(), Lines({"down 10,10", "up"})) << dispose;
        // The finger lifts only now, after the drag has already ended, so neither the frame nor
        // the up key may add an event.
        Release(0, 10, 10);
        EXPECT_EQ(TakeJournal(), Lines()) << dispose;
        if (!dispose) {
            // A forced pointer-up ends the drag but keeps the bus subscriptions, unlike Dispose,
            // so the same reader can start again.
            Press(0, 5, 5);
            EXPECT_EQ(TakeJournal(), Lines({"down 5,5"})) << "the next press is taken";
            reader->Dispose();
        }
        TakeJournal();
    }
}

// Initialize and Dispose are counted in pairs. Two owners mean that the first Dispose leaves the
// drag and the subscriptions alone, and the second ends both.
TEST_F(CommonInputReaderTest, AReaderSharedByTwoOwnersStaysUntilTheLastDisposesIt) {
    CommonInputReader* reader = MakeReader();
    reader->Initialize();
    Press(0, 10, 10);
    reader->Initialize();
    EXPECT_EQ(EventsManager::Instance().SubscriberCount("Down"), 1u) << "subscribed once";
    EXPECT_EQ(TakeJournal(), Lines({"down 10,10", "down 10,10"})) << "the second owner learns of the running drag";

    reader->Dispose();
    EXPECT_TRUE(reader->IsDrag());
    EXPECT_EQ(EventsManager::Instance().SubscriberCount("Up"), 1u);
    reader->Dispose();
    EXPECT_FALSE(reader->IsDrag());
    EXPECT_EQ(EventsManager::Instance().SubscriberCount("Up"), 0u);
    EXPECT_EQ(TakeJournal(), Lines({"up"}));
    // One Dispose more than there were owners must not raise a second up.
    reader->Dispose();
    EXPECT_EQ(TakeJournal(), Lines());
}

TEST_F(CommonInputReaderTest, WithoutOnlyOneTapEveryPressRestartsAndEveryReleaseEnds) {
    CommonInputReader* reader = MakeReader({{"_useOnlyOneTap", false}});
    reader->Initialize();
    Press(0, 10, 10);
    Move(0, 15, 15);
    // The move has had no frame of its own, so it is applied in the frame of this press, which
    // reports 15,15. The down key then restarts tracking on finger 0, not on the new finger at
    // 50,50.
    Press(1, 50, 50);
    EXPECT_EQ(TakeJournal(), Lines({"down 10,10", "drag 15,15", "down 15,15"})) << "tracking restarts on the first touch";
    Release(1, 50, 50);
    EXPECT_EQ(TakeJournal(), Lines({"drag 15,15", "up"})) << "any release ends the drag";
}

TEST_F(CommonInputReaderTest, WithoutDragCalculationOnlyDownAndUpAreRaised) {
    CommonInputReader* reader = MakeReader({{"_shouldCalculateDragging", false}});
    reader->Initialize();
    Press(0, 10, 10);
    Move(0, 20, 20);
    // With dragging calculated, these frames and the one inside Release would each add a report.
    Frames(3);
    Release(0, 20, 20);
    EXPECT_EQ(TakeJournal(), Lines({"down 10,10", "up"}));
}

TEST_F(CommonInputReaderTest, APressWithoutATouchStartsNoDrag) {
    // With this off, a mouse button counts as pressed but makes no touch, and the down key finds
    // nothing to track.
    input.SetMouseAsTouch(false);
    CommonInputReader* reader = MakeReader();
    reader->Initialize();
    input.Post({engine::InputEventType::MouseDown, 0, {10, 10}});
    Frame();
    Send("Down");
    EXPECT_TRUE(reader->IsPressed());
    EXPECT_FALSE(reader->IsDrag());
    EXPECT_EQ(TakeJournal(), Lines());
}

TEST_F(CommonInputReaderTest, TheMouseDragsThroughTheTouchItBecomes) {
    CommonInputReader* reader = MakeReader();
    reader->Initialize();
    input.Post({engine::InputEventType::MouseDown, 0, {10, 10}});
    Frame();
    Send("Down");
    input.Post({engine::InputEventType::MouseMove, 0, {20, 10}});
    Frame();
    // The released touch is still listed in this frame, so 20,10 is reported a second time before
    // the up key ends the drag.
    input.Post({engine::InputEventType::MouseUp, 0, {20, 10}});
    Frame();
    Send("Up");
    EXPECT_EQ(TakeJournal(), Lines({"down 10,10", "drag 20,10", "drag 20,10", "up"}));
    EXPECT_FALSE(reader->IsPressed());
}

TEST_F(CommonInputReaderTest, IsPressedFollowsTheEnginesPrimaryPointer) {
    // Initialize is left out on purpose: IsPressed has to work without bus subscriptions.
    CommonInputReader* reader = MakeReader();
    EXPECT_FALSE(reader->IsPressed());
    Down(3, 1, 1);
    Frame();
    EXPECT_TRUE(reader->IsPressed()) << "held even though the reader has no drag";
    Up(3, 1, 1);
    Frame();
    EXPECT_FALSE(reader->IsPressed());
}

TEST_F(CommonInputReaderTest, ASavedStateComesBackWithAllItsFields) {
    CommonInputReader* reader = MakeReader({{"_coefficientOfConvergence", 0.5}});
    reader->Initialize();
    Press(0, 0, 0);
    Move(0, 100, 0);
    Frame();  // the reference point goes to 50
    reader->RememberState();
    Frame();  // and on to 75
    // Puts the reference back from 75 to 50, so the next delta is 100 - 50 = 50; without the
    // restore it would be 25.
    reader->ApplyState();
    Frame();
    ASSERT_EQ(drags.size(), 3u);
    EXPECT_EQ(drags[2].RealDelta.x, 50) << "measured from the restored reference point";
    reader->OnPointerUp();
    // The remembered state was taken during a drag, so applying it after the drag has ended sets
    // the drag running again.
    reader->ApplyState();
    EXPECT_TRUE(reader->IsDrag());

    CommonInputReader::InputReaderState a;
    // The vectors and the id all differ from one another, so a field copied into the wrong place
    // shows up.
    a.PrevMousePosition = {1, 2};
    a.SourceInputPosition = {3, 4};
    a.IsDrag = true;
    a.PrevDirection = {5, 6};
    a.TouchId = 7;
    CommonInputReader::InputReaderState b;
    b.ApplyData(a);
    EXPECT_EQ(b.PrevMousePosition, a.PrevMousePosition);
    EXPECT_EQ(b.SourceInputPosition, a.SourceInputPosition);
    EXPECT_EQ(b.IsDrag, a.IsDrag);
    EXPECT_EQ(b.PrevDirection, a.PrevDirection);
    EXPECT_EQ(b.TouchId, a.TouchId);
}

TEST_F(CommonInputReaderTest, OnlyItsOwnKeysReachTheReader) {
    CommonInputReader* reader = MakeReader({{"_downEventKey", "Common/Game/Down"}, {"_upEventKey", "Common/Game/Up"}});
    reader->Initialize();
    // A finger has to be down first; without a touch even the right key would start no drag, and
    // the checks for wrong keys would prove nothing.
    Down(0, 1, 1);
    Frame();
    Send("Game/Down");
    reader->OnEvent("common/game/down", {});
    EXPECT_FALSE(reader->IsDrag()) << "keys compare exactly";
    Send("Common/Game/Down");
    EXPECT_TRUE(reader->IsDrag());
}

TEST_F(CommonInputReaderTest, UnusableKeysAreReportedWhenTheReaderStarts) {
    MakeReader({{"_downEventKey", ""}})->Initialize();
    ExpectErrors(1, "has an empty down or up key");
    CommonInputReader* same = MakeReader({{"_upEventKey", "Down"}});
    same->Initialize();
    ExpectErrors(1, "has the same key 'Down' for down and up");
    // The one subscriber is the second reader: the first has an empty down key, and the error
    // about equal keys does not stop the second from subscribing, which it does once even though
    // both its keys are Down.
    EXPECT_EQ(EventsManager::Instance().SubscriberCount("Down"), 1u);
}

}  // namespace
