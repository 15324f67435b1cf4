#pragma once
// The desktop back ends of the executable: the SDL2 window with its OpenGL renderer and the
// SDL2_mixer audio, chosen for the runtime before the first frame. Without a display, or when
// the window or its GL context can't be made, the game says so and stays headless; audio that
// can't open leaves the window without sound.
#include <filesystem>

struct GameOptions;

// True when the window is open and frames are drawn into it.
bool OpenDesktop(const GameOptions& options, const std::filesystem::path& contentDir);
