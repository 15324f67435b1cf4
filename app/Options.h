#pragma once
// The game executable's command line (GNU style).
#include <optional>
#include <string>

struct GameOptions {
    bool headless = false;
    long frames = -1;          // stop after this many frames; -1 runs until quit
    double fixedStep = 0;      // > 0: manual clock advanced by this many real seconds per frame
    std::string dataDir;       // save files; default $XDG_DATA_HOME/one-finger-fighter
    std::string contentDir;    // default: the shipped content
    float screenWidth = 1080;
    float screenHeight = 1920;
    std::string logFile;
    std::string inputFile;     // a script of touches (engine/input/ScriptedInput.h)
    std::string screenshot;    // a PNG of the last frame, written when the run stops
    bool help = false;
};

// Returns none and sets `error` on a bad command line.
std::optional<GameOptions> ParseOptions(int argc, char** argv, std::string& error);
std::string OptionsHelp();
