#pragma once
// Touches from a text script, for tests, batch runs and reproducible bug reports (the
// executable's --input FILE). One step per line; '#' starts a comment:
//
//   frame 10 down 540 600          finger 0 goes down at (540, 600) on frame 10
//   frame 11..24 drag 540 1200     moves in even steps from where it is to (540, 1200), arriving on frame 24
//   frame 25 up                    lifts (optionally "up X Y": lifts there)
//   time 1.5 down 100 100 finger 1 by real seconds since start-up, another finger
//   time 1.5..2 drag 300 100 finger 1
//   time 2 cancel finger 1         the system took the finger away
//   frame 40 down 10 10 mouse      the primary mouse button instead of a finger
//   frame 41 move 20 20 mouse      moves (for the mouse also while the button is up)
//
// Frames count from 1 (the runtime's FrameCount); a step runs on the first frame at or after
// its frame or time, and steps due in one frame run in line order. Positions are pixels, origin
// bottom-left, y up; only drag takes a range. A bad line is one error line with its number and
// is skipped; so is a step that does not fit the finger's state when it runs (down twice, or up
// before down), with one error line.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/IInputSource.h"
#include "engine/math/Vector2.h"

namespace engine {

class ScriptedInput final : public IInputSource {
public:
    // `name` identifies the script in error lines.
    static std::shared_ptr<ScriptedInput> FromText(std::string_view text, std::string name = "(text)");
    // Null with an error line when the file cannot be read (or is a folder).
    static std::shared_ptr<ScriptedInput> FromFile(const std::filesystem::path& path);

    void Pump(Input& input) override;

    // The steps kept after parsing.
    std::size_t StepCount() const { return _steps.size(); }
    // Every step has run or been skipped.
    bool Finished() const;

private:
    enum class Clock { Frame, Time };
    enum class Action { Down, Move, Drag, Up, Cancel };
    struct Step {
        int line = 0;
        Clock clock = Clock::Frame;
        double start = 0;
        double end = 0;
        Action action = Action::Move;
        bool hasPosition = false;
        Vector2 position;
        int fingerId = 0;
        bool mouse = false;
        bool started = false;
        bool done = false;
        Vector2 from;
    };
    struct Finger {
        int fingerId = 0;
        bool mouse = false;
        bool down = false;
        Vector2 position;
    };

    explicit ScriptedInput(std::string name) : _name(std::move(name)) {}
    void ParseLine(std::string_view line, int number);
    void Run(Step& step, Input& input, long frame, double time);
    void Post(Input& input, const Step& step, Action action, Vector2 position);
    Finger& FingerOf(const Step& step);
    void StepError(const Step& step, const std::string& reason) const;

    std::string _name;
    std::vector<Step> _steps;
    std::vector<Finger> _fingers;
};

}  // namespace engine
