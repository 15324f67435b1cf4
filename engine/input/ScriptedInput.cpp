/*
 * Parses a script into checked steps once, then replays them by posting InputEvents on each Pump.
 * ParseLine reports and drops a line it can't accept, so the run code finds its ranges and numbers
 * already checked. Pump offers the current frame and clock to each step that is not done; Run
 * fires the due ones and marks them done, while a drag stays open and posts a move per frame until
 * it arrives. The script keeps its own record of which fingers are down and where, built from its
 * own steps and never read back from Input.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

// Beyond these the script is certainly wrong (a typo), not a big screen or a long run.
constexpr double MaxCoordinate = 100000;
// Step keeps frame numbers as doubles, which hold whole numbers of this size exactly, so the frame
// comparisons in Run have no rounding. The limit also fits a 32-bit long.
constexpr double MaxFrame = 1e9;
constexpr double MaxSeconds = 1e7;
constexpr int MaxFingerId = 255;
// Frames start with clocks summed from steps; a step at "time 0.1" must not miss the frame
// whose clock reads 0.09999999.
constexpr double TimeTolerance = 1e-6;

// The tokens are views into the line, so they are good only while its text lives. A '#' cuts the
// line even in the middle of a word: "up#now" gives "up".
std::vector<std::string_view> Tokens(std::string_view line) {
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> tokens;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) ++at;
        std::size_t end = at;
        while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
        if (end > at) tokens.push_back(line.substr(at, end - at));
        at = end;
    }
    return tokens;
}

// from_chars ignores the locale and stops at the first character that doesn't fit, so the end
// check is what rejects "12px". It also accepts "inf" and "nan", which isfinite turns away.
bool ParseNumber(std::string_view text, double& out) {
    if (text.starts_with('+')) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// "1.5" fails because reading stops at the point, and a number too big for a long fails through
// ec. Empty text fails too, which is how "5.." is rejected as a range.
bool ParseWhole(std::string_view text, long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// Lines are numbered from 1 and blank or comment lines count, so error lines match what an editor
// shows. Steps copy their values out of the text, which may go away after the call.
std::shared_ptr<ScriptedInput> ScriptedInput::FromText(std::string_view text, std::string name) {
    std::shared_ptr<ScriptedInput> script(new ScriptedInput(std::move(name)));
    int number = 0;
    std::size_t at = 0;
    // With <= a text that ends in a newline yields one more, empty line, which has no tokens and
    // adds nothing. The last pass sets at to size + 1 and ends the loop.
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        if (line.ends_with('\r')) line.remove_suffix(1);
        script->ParseLine(line, ++number);
        at = end + 1;
    }
    return script;
}

std::shared_ptr<ScriptedInput> ScriptedInput::FromFile(const std::filesystem::path& path) {
    // A folder opens as a stream on Linux and reads as nothing, which would pass for an empty script.
    std::error_code error;
    std::ifstream file(path, std::ios::binary);
    if (!file || std::filesystem::is_directory(path, error)) {
        LogError("Can't read the input script " + path.string());
        return nullptr;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        LogError("Can't read the input script " + path.string());
        return nullptr;
    }
    return FromText(text.str(), path.string());
}

void ScriptedInput::ParseLine(std::string_view line, int number) {
    const std::vector<std::string_view> tokens = Tokens(line);
    if (tokens.empty()) return;
    auto fail = [&](const std::string& reason) {
        LogError("Input script " + _name + " line " + std::to_string(number) + ": " + reason + "; the line is skipped");
    };
    // The shortest valid line, "frame 25 up", has exactly three tokens, so the first three can be
    // read below without further checks.
    if (tokens.size() < 3) return fail("expected 'frame N' or 'time SECONDS', then an action");

    Step step;
    step.line = number;
    if (tokens[0] == "frame") {
        step.clock = Clock::Frame;
    } else if (tokens[0] == "time") {
        step.clock = Clock::Time;
    } else {
        return fail("expected 'frame' or 'time' first, got '" + std::string(tokens[0]) + "'");
    }

    const std::string_view when = tokens[1];
    // "1.5..2" splits into "1.5" and "2"; the single point is not taken for a range. Without dots
    // both ends are the same text, so start equals end.
    const std::size_t dots = when.find("..");
    const std::string_view first = when.substr(0, dots);
    const std::string_view last = dots == std::string_view::npos ? first : when.substr(dots + 2);
    if (step.clock == Clock::Frame) {
        long a = 0, b = 0;
        if (!ParseWhole(first, a) || !ParseWhole(last, b) || a < 1 || b < 1 || a > MaxFrame || b > MaxFrame)
            return fail("a frame is a whole number from 1, or a range A..B, got '" + std::string(when) + "'");
        step.start = static_cast<double>(a);
        step.end = static_cast<double>(b);
    } else {
        if (!ParseNumber(first, step.start) || !ParseNumber(last, step.end) || step.start < 0 || step.end < 0 ||
            step.start > MaxSeconds || step.end > MaxSeconds)
            return fail("a time is seconds of at least 0, or a range A..B, got '" + std::string(when) + "'");
    }
    if (step.end < step.start) return fail("the range '" + std::string(when) + "' ends before it starts");
    const bool isRange = dots != std::string_view::npos;

    const std::string_view action = tokens[2];
    std::size_t at = 3;
    bool positionRequired = true;
    if (action == "down") {
        step.action = Action::Down;
    } else if (action == "move") {
        step.action = Action::Move;
    } else if (action == "drag") {
        step.action = Action::Drag;
    } else if (action == "up") {
        step.action = Action::Up;
        positionRequired = false;
    } else if (action == "cancel") {
        step.action = Action::Cancel;
        positionRequired = false;
    } else {
        return fail("unknown action '" + std::string(action) + "' (down, move, drag, up or cancel)");
    }
    if (isRange && step.action != Action::Drag) return fail("only drag takes a range");

    // Anything other than an option word here is read as a position. Cancel takes none, so a
    // number after it is left for the option loop, which rejects it as unexpected.
    const bool hasNumber = at < tokens.size() && tokens[at] != "finger" && tokens[at] != "mouse";
    if (hasNumber && step.action != Action::Cancel) {
        double x = 0, y = 0;
        if (at + 1 >= tokens.size() || !ParseNumber(tokens[at], x) || !ParseNumber(tokens[at + 1], y) ||
            std::abs(x) > MaxCoordinate || std::abs(y) > MaxCoordinate)
            return fail(std::string(action) + " expects a position X Y in pixels");
        step.position = Vector2(static_cast<float>(x), static_cast<float>(y));
        step.hasPosition = true;
        at += 2;
    } else if (positionRequired) {
        return fail(std::string(action) + " expects a position X Y in pixels");
    }

    // Options may come in either order, and a repeated finger id replaces the earlier one.
    while (at < tokens.size()) {
        if (tokens[at] == "mouse") {
            step.mouse = true;
            ++at;
        } else if (tokens[at] == "finger") {
            long id = 0;
            if (at + 1 >= tokens.size() || !ParseWhole(tokens[at + 1], id) || id < 0 || id > MaxFingerId)
                return fail("finger expects an id from 0 to " + std::to_string(MaxFingerId));
            step.fingerId = static_cast<int>(id);
            at += 2;
        } else {
            return fail("unexpected '" + std::string(tokens[at]) + "'");
        }
    }
    // InputEventType has a cancel for fingers only, so a mouse cancel would have no event to post.
    if (step.mouse && step.action == Action::Cancel) return fail("the mouse button can't be cancelled");
    _steps.push_back(step);
}

// A script with no steps counts as finished at once; a drag under way does not until it arrives.
bool ScriptedInput::Finished() const {
    return std::all_of(_steps.begin(), _steps.end(), [](const Step& step) { return step.done; });
}

// The mouse has a single entry whatever finger id the step carries. Adding an entry can move the
// others in memory, so a returned reference must not be kept across another call.
ScriptedInput::Finger& ScriptedInput::FingerOf(const Step& step) {
    for (Finger& finger : _fingers)
        if (finger.mouse == step.mouse && (step.mouse || finger.fingerId == step.fingerId)) return finger;
    _fingers.push_back(Finger{step.fingerId, step.mouse});
    return _fingers.back();
}

void ScriptedInput::StepError(const Step& step, const std::string& reason) const {
    LogError("Input script " + _name + " line " + std::to_string(step.line) + ": " + reason + "; the step is skipped");
}

// A step that is not due is passed over and doesn't hold up the lines after it, so a drag on one
// finger can overlap steps of another. After a long frame several steps may run in one call.
void ScriptedInput::Pump(Input& input) {
    const Time& time = Runtime::Current().GetTime();
    const long frame = time.FrameCount();
    const double now = time.UnscaledTime();
    for (Step& step : _steps)
        if (!step.done) Run(step, input, frame, now);
}

void ScriptedInput::Run(Step& step, Input& input, long frame, double now) {
    const bool due = step.clock == Clock::Frame ? static_cast<double>(frame) >= step.start : now + TimeTolerance >= step.start;
    if (!due) return;
    Finger& finger = FingerOf(step);
    const std::string who = step.mouse ? "the mouse button" : "finger " + std::to_string(step.fingerId);

    // This block runs once per step. Later frames of a drag skip it, so they interpolate from one
    // fixed starting point and not from where the previous frame got to.
    if (!step.started) {
        step.started = true;
        // The mouse may move with its button up, but a drag needs it held, as it does for a
        // finger.
        const bool needsDown = step.action != Action::Down && !(step.action == Action::Move && step.mouse);
        if (step.action == Action::Down && finger.down) {
            step.done = true;
            return StepError(step, who + " is already down");
        }
        if (needsDown && !finger.down) {
            // Marked done before the error, so the step is reported once and Finished can still
            // become true.
            step.done = true;
            return StepError(step, who + " is not down");
        }
        step.from = finger.position;
    }

    switch (step.action) {
        case Action::Down:
            finger.down = true;
            finger.position = step.position;
            Post(input, step, Action::Down, step.position);
            step.done = true;
            return;
        case Action::Move:
            finger.position = step.position;
            Post(input, step, Action::Move, step.position);
            step.done = true;
            return;
        case Action::Drag: {
            // Stays 1 for a time drag whose end has been reached. That covers a drag without a
            // range too, where start equals end and the division below would be by zero.
            double fraction = 1;
            if (step.clock == Clock::Frame) {
                // The + 1 makes the first frame move already: for 11..24, frame 11 gives 1/14 and
                // frame 24 gives 14/14.
                fraction = (static_cast<double>(frame) - step.start + 1) / (step.end - step.start + 1);
            } else if (now + TimeTolerance < step.end) {
                fraction = (now - step.start) / (step.end - step.start);
            }
            // A time drag may start a hair early through the tolerance, giving a fraction just
            // below 0, and a frame drag may first run after its end, giving more than 1.
            fraction = std::clamp(fraction, 0.0, 1.0);
            finger.position = Vector2::LerpUnclamped(step.from, step.position, static_cast<float>(fraction));
            if (fraction >= 1) {
                // Sets the exact target, so rounding in the interpolation can't leave the finger
                // slightly off.
                finger.position = step.position;
                step.done = true;
            }
            Post(input, step, Action::Move, finger.position);
            return;
        }
        case Action::Up:
            // Without a position the finger lifts where its last step left it.
            if (step.hasPosition) finger.position = step.position;
            finger.down = false;
            Post(input, step, Action::Up, finger.position);
            step.done = true;
            return;
        case Action::Cancel:
            finger.down = false;
            Post(input, step, Action::Cancel, finger.position);
            step.done = true;
            return;
    }
}

// The action is passed apart from the step because a drag posts plain moves. Events are queued in
// call order, which keeps line order within a frame.
void ScriptedInput::Post(Input& input, const Step& step, Action action, Vector2 position) {
    InputEventType type = InputEventType::FingerMove;
    switch (action) {
        case Action::Down: type = step.mouse ? InputEventType::MouseDown : InputEventType::FingerDown; break;
        case Action::Move:
        case Action::Drag: type = step.mouse ? InputEventType::MouseMove : InputEventType::FingerMove; break;
        case Action::Up: type = step.mouse ? InputEventType::MouseUp : InputEventType::FingerUp; break;
        case Action::Cancel: type = InputEventType::FingerCancel; break;
    }
    input.Post(InputEvent{type, step.fingerId, position});
}

}  // namespace engine
