/*
 * Plays small text scripts as an input source and checks the touches they produce frame by frame.
 * Play parses a script and adds it to the input layer, and Run then steps frames and collects the
 * touches of each. Steps are placed by frame number or by time, and both kinds are covered, along
 * with lines that can't be parsed and steps that parse but don't fit the state of their finger.
 */
#include <fstream>

#include "engine/input/ScriptedInput.h"
#include "tests/engine/input/InputTestSupport.h"

namespace {

class ScriptedInputTest : public InputFixture {
protected:
    std::shared_ptr<engine::ScriptedInput> Play(std::string_view text) {
        // The name labels the script in error lines; no file is opened.
        auto script = engine::ScriptedInput::FromText(text, "test.input");
        input.AddSource(script);
        return script;
    }
    // The touches of frames 1..count, one entry per frame ("" for none), each frame's touches
    // joined by "; ".
    std::vector<std::string> Run(int count, double dt = 0.02) {
        // Script frames count from 1, so entry i holds frame i + 1.
        std::vector<std::string> frames;
        for (int i = 0; i < count; ++i) {
            Frame(dt);
            std::string line;
            for (const std::string& touch : Touches()) line += (line.empty() ? "" : "; ") + touch;
            frames.push_back(line);
        }
        return frames;
    }
};

TEST_F(ScriptedInputTest, FrameStepsPressDragInEvenStepsAndLift) {
    auto script = Play(
        "# a drag\n"
        "frame 2 down 100 200\n"
        "frame 3..6 drag 140 120   # four frames, arriving on frame 6\n"
        "\n"
        "frame 8 up\n");
    EXPECT_EQ(script->StepCount(), 3u);
    // The drag covers 40,-80 in four frames, so each adds 10,-20, and frame 3 has already moved to
    // 110,180. The lift has no position and ends at the last one.
    EXPECT_EQ(Run(9), Lines({"", "0 Began 100,200", "0 Moved 110,180", "0 Moved 120,160", "0 Moved 130,140",
                             "0 Moved 140,120", "0 Stationary 140,120", "0 Ended 140,120", ""}));
    EXPECT_TRUE(script->Finished());
}

TEST_F(ScriptedInputTest, TimeStepsRunOnTheFirstFrameAtOrAfterTheirTime) {
    // Frames start at 0.02, 0.04, ... seconds of real time (the first frame's clock reads one step).
    Play(
        "time 0.04 down 0 0 finger 2\n"
        "time 0.06..0.1 drag 100 0 finger 2\n"
        "time 0.105 up 100 50 finger 2\n");
    // The drag's progress is 0 at 0.06, a half at 0.08 and 1 at 0.1, so its first frame reads
    // Stationary, unlike a frame drag, which moves at once. The lift at 0.105 waits for the frame
    // at 0.12.
    EXPECT_EQ(Run(7), Lines({"", "2 Began 0,0", "2 Stationary 0,0", "2 Moved 50,0", "2 Moved 100,0", "2 Ended 100,50", ""}))
        << "a drag starts at 0 of its range";
}

TEST_F(ScriptedInputTest, StepsDueInOneFrameRunInLineOrder) {
    Play(
        "frame 2 down 10 10\n"
        "frame 2 up 20 20\n"
        "frame 2 down 5 5 finger 1\n"
        "frame 3..4 drag 25 5 finger 1\n"
        "frame 4 cancel finger 1\n");
    // Finger 0 goes down and up in frame 2, so its end moves to frame 3. In frame 4 the drag comes
    // before the cancel and still arrives, which is why the cancelled touch reads 25,5.
    EXPECT_EQ(Run(5), Lines({"", "0 Began 20,20; 1 Began 5,5", "0 Ended 20,20; 1 Moved 15,5", "1 Cancelled 25,5", ""}));
}

TEST_F(ScriptedInputTest, MouseStepsDriveTheButton) {
    Play(
        "frame 1 move 3 3 mouse\n"
        "frame 2 down 10 10 mouse\n"
        "frame 3 move 20 10 mouse\n"
        "frame 4 up mouse\n");
    // The move in frame 1 only hovers and makes no touch.
    EXPECT_EQ(Run(5), Lines({"", "-1 Began 10,10", "-1 Moved 20,10", "-1 Ended 20,10", ""}));
    EXPECT_FALSE(input.Pointer().held);
}

TEST_F(ScriptedInputTest, EachBadLineIsOneErrorWithItsNumberAndIsSkipped) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // Each reason is the text expected right after the line number. The position 1e9 is finite and
    // still refused, so positions are limited in size as well.
    const Case cases[] = {
        {"frame 0 down 1 1", "a frame is a whole number from 1"},
        {"frame 2.5 down 1 1", "a frame is a whole number from 1"},
        {"frame 9..3 drag 1 1", "the range '9..3' ends before it starts"},
        {"time -1 down 1 1", "a time is seconds of at least 0"},
        {"time nan down 1 1", "a time is seconds of at least 0"},
        {"when 3 down 1 1", "expected 'frame' or 'time' first"},
        {"frame 3", "expected 'frame N' or 'time SECONDS'"},
        {"frame 3 jump 1 1", "unknown action 'jump'"},
        {"frame 3..5 down 1 1", "only drag takes a range"},
        {"frame 3 down 1", "down expects a position X Y"},
        {"frame 3 move", "move expects a position X Y"},
        {"frame 3 down 1 inf", "down expects a position X Y"},
        {"frame 3 down 1e9 1", "down expects a position X Y"},
        {"frame 3 down 1 1 finger -1", "finger expects an id from 0 to 255"},
        {"frame 3 down 1 1 finger", "finger expects an id"},
        {"frame 3 down 1 1 thumb", "unexpected 'thumb'"},
        {"frame 3 cancel mouse", "the mouse button can't be cancelled"},
        {"frame 3 cancel 4 4", "unexpected '4'"},
    };
    for (const Case& c : cases) {
        // The blank second line is counted, which makes the bad line number 3. The good lines
        // around it must survive as the two steps.
        auto script = engine::ScriptedInput::FromText(std::string("frame 1 down 1 1\n\n") + c.line + "\nframe 2 up\n", "bad.input");
        EXPECT_EQ(script->StepCount(), 2u) << c.line;
        ExpectErrors(1, std::string("Input script bad.input line 3: ") + c.reason);
    }
}

TEST_F(ScriptedInputTest, AStepThatDoesNotFitTheFingerIsSkippedWithItsLine) {
    Play(
        "frame 1 up\n"
        "frame 2 down 1 1\n"
        "frame 3 down 2 2\n"
        "frame 4..5 drag 9 9 finger 3\n"
        "frame 6 up\n");
    // Three steps don't fit: the lift with nothing down, the second press of finger 0, and the
    // drag of finger 3, which never went down. That drag spans two frames but gives one error.
    EXPECT_EQ(Run(7), Lines({"", "0 Began 1,1", "0 Stationary 1,1", "0 Stationary 1,1", "0 Stationary 1,1", "0 Ended 1,1", ""}));
    ExpectErrors(3, "the step is skipped");
}

TEST_F(ScriptedInputTest, CarriageReturnsAndCommentsAreNotPartOfTheSteps) {
    auto script = engine::ScriptedInput::FromText("frame 1 down 1 1\r\n# frame 2 up\r\n   \r\nframe 3 up # lift\r\n");
    // The line holding just a comment and the line of spaces count as no step, and neither gives
    // an error.
    EXPECT_EQ(script->StepCount(), 2u);
}

TEST_F(ScriptedInputTest, AScriptIsReadFromAFile) {
    const auto path = contentDir / "drag.input";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the script is read.
    std::ofstream(path) << "frame 1 down 4 4\n";
    auto script = engine::ScriptedInput::FromFile(path);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->StepCount(), 1u);

    EXPECT_EQ(engine::ScriptedInput::FromFile(contentDir / "missing.input"), nullptr);
    ExpectErrors(1, "Can't read the input script");
    // A folder opens as a stream and reads as nothing: not an empty script.
    EXPECT_EQ(engine::ScriptedInput::FromFile(contentDir), nullptr);
    ExpectErrors(1, "Can't read the input script");
}

TEST_F(ScriptedInputTest, ATimeDragArrivesOnTheFirstFrameAtOrAfterItsEnd) {
    // Frames of 0.017 s: frame n starts at n * 0.017, so the drag spans frames 3 to 23.
    Play(
        "time 0.051 down 10 10\n"
        "time 0.051..0.391 drag 290 710\n"
        "time 0.4 up\n");
    const auto frames = Run(25, 0.017);
    EXPECT_EQ(frames[1], "");
    EXPECT_EQ(frames[2], "0 Began 10,10");
    // Entry 12 is frame 13, at 0.221 s: 0.17 of the 0.34 s have passed, so x is 10 + 140 and y is
    // 10 + 350.
    EXPECT_EQ(frames[12], "0 Moved 150,360") << "halfway through its time, halfway along";
    EXPECT_NE(frames[21], "0 Moved 290,710");
    // Frame 23 starts at 23 * 0.017 = 0.391, exactly the end of the drag, so rounding in the
    // summed clock must not delay the arrival by a frame.
    EXPECT_EQ(frames[22], "0 Moved 290,710");
    EXPECT_EQ(frames[23], "0 Ended 290,710");
}

}  // namespace
