/*
 * Turns the command line into a GameOptions in one pass from left to right. Each argument is split
 * from its inline value if it has one, matched by name, and its text checked by the small parsers
 * before it counts. The first mistake ends the pass with an error text and no options, so a caller
 * never gets a half-filled result. When an option is repeated, the last one wins.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// The whole text must be a decimal number. from_chars stops at the first character that doesn't
// fit, so "12a" reads 12 but ends early and is refused; empty text, a leading space or plus sign,
// and a value too large for long fail as well.
bool ParseLong(std::string_view text, long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Same whole-text rule as ParseLong; isfinite is needed because from_chars also reads "inf" and
// "nan" as numbers.
bool ParseDouble(std::string_view text, double& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// "1080x1920" splits at the first 'x' into 1080 and 1920. "1080x" fails on its empty second half,
// "1x2x3" on the rest "2x3". The outputs are written only after both sides pass.
bool ParseScreen(std::string_view text, float& width, float& height) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    long w = 0, h = 0;
    if (!ParseLong(text.substr(0, x), w) || !ParseLong(text.substr(x + 1), h)) return false;
    // Each side may be 1 to 16384, a range in which the conversion to float below is exact.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    width = static_cast<float>(w);
    height = static_cast<float>(h);
    return true;
}

}  // namespace

// This text is kept by hand: an option added to or changed in ParseOptions has to be changed here
// too.
std::string OptionsHelp() {
    return "Usage: game [OPTIONS]\n"
           "  --headless            run without a window (the default where no display exists)\n"
           "  --frames N            stop after N frames\n"
           "  --fixed-step SECONDS  advance a manual clock by SECONDS of real time per frame\n"
           "                        (as fast as the machine allows, repeatable)\n"
           "  --data-dir DIR        folder of the save files (default $XDG_DATA_HOME/one-finger-fighter)\n"
           "  --content DIR         content root (default: the shipped content)\n"
           "  --screen WxH          logical screen size in pixels (default 1080x1920); the window\n"
           "                        opens at this aspect, scaled down to fit the desktop\n"
           "  --log-file FILE       also write the log to FILE\n"
           "  --input FILE          play a script of touches by frame or time, and log what the\n"
           "                        game's touch-drag reader receives (lines \"Input: ...\")\n"
           "  --screenshot FILE     write the window's last frame as a PNG when the run stops\n"
           "  --help                show this text\n";
}

std::optional<GameOptions> ParseOptions(int argc, char** argv, std::string& error) {
    GameOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view value;
        bool hasInlineValue = false;
        // The split is at the first '=', so "--data-dir=a=b" gives the value "a=b". An argument
        // without the two dashes is left whole.
        if (const std::size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInlineValue = true;
        }
        // Gives the option's value from either form. Taking the following argument advances i, so
        // the loop doesn't read that value as an option. An inline value may be empty, as in
        // "--input=".
        auto next = [&](std::string_view& out) {
            if (hasInlineValue) {
                out = value;
                return true;
            }
            if (i + 1 >= argc) {
                error = "option " + std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view text;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            if (!next(text)) return std::nullopt;
            // 0 is accepted, but the default -1 can't be typed: running until quit means leaving
            // the option out.
            if (!ParseLong(text, options.frames) || options.frames < 0) {
                error = "--frames expects a whole number of at least 0, got '" + std::string(text) + "'";
                return std::nullopt;
            }
        } else if (arg == "--fixed-step") {
            if (!next(text)) return std::nullopt;
            // 0 is refused because in GameOptions it stands for no manual clock; 0.02 and 10 pass,
            // 10.5 does not.
            if (!ParseDouble(text, options.fixedStep) || options.fixedStep <= 0 || options.fixedStep > 10) {
                error = "--fixed-step expects seconds above 0 and at most 10, got '" + std::string(text) + "'";
                return std::nullopt;
            }
        } else if (arg == "--data-dir") {
            if (!next(text)) return std::nullopt;
            options.dataDir = text;
        } else if (arg == "--content") {
            if (!next(text)) return std::nullopt;
            options.contentDir = text;
        } else if (arg == "--screen") {
            if (!next(text)) return std::nullopt;
            if (!ParseScreen(text, options.screenWidth, options.screenHeight)) {
                error = "--screen expects WIDTHxHEIGHT in pixels, got '" + std::string(text) + "'";
                return std::nullopt;
            }
        } else if (arg == "--log-file") {
            if (!next(text)) return std::nullopt;
            options.logFile = text;
        } else if (arg == "--input") {
            if (!next(text)) return std::nullopt;
            // An empty name would look the same as the option not being given, since inputFile is
            // empty by default.
            if (text.empty()) {
                error = "--input expects a file name";
                return std::nullopt;
            }
            options.inputFile = text;
        } else if (arg == "--screenshot") {
            if (!next(text)) return std::nullopt;
            if (text.empty()) {
                error = "--screenshot expects a file name";
                return std::nullopt;
            }
            options.screenshot = text;
        } else {
            error = "unknown option '" + std::string(arg) + "' (see --help)";
            return std::nullopt;
        }
    }
    return options;
}
