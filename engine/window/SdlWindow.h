#pragma once
// The desktop window on SDL2, with an OpenGL 3.3 core context current on the main thread. It
// opens in the game's portrait aspect at its logical size scaled down to fit the desktop and
// may be resized. The screen the game sees keeps the logical height and follows the window's
// aspect in width, so interface sizes hold whatever the window's size; pointer positions are
// mapped from the window to that screen. The left mouse button is the finger; the window's
// focus is the application's focus; hiding or minimising it pauses the application; closing
// it asks the game to stop. Only one window exists at a time.
#include <memory>
#include <string>

#include "engine/window/WindowBackend.h"

struct SDL_Window;

namespace engine {

struct WindowSettings {
    Vector2 logicalSize{1080, 1920};
    std::string title = "One Finger Fighter";
    // Largest share of the desktop's usable area the window takes at first.
    float desktopShare = 0.9f;
};

class SdlWindow final : public WindowBackend {
public:
    // Null with one error line when no window or GL 3.3 core context can be made (no display,
    // a second window). Make it within a runtime.
    static std::unique_ptr<SdlWindow> Open(const WindowSettings& settings);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    FrameInfo FrameSize() const override;
    SDL_Window* Handle() const { return _window; }

    enum class MouseAction { LeftDown, LeftUp, Move };
    // Puts a mouse event at window pixels (origin top-left, y down) into SDL's queue, as the
    // desktop would: the next poll takes it. For scripted desktop runs and tests.
    void PushMouse(MouseAction action, int x, int y);

protected:
    void OnPollEvents(std::vector<WindowEvent>& events) override;
    void OnPresent(int vSyncCount) override;

private:
    SdlWindow(SDL_Window* window, void* context, Vector2 logicalSize);
    // The screen the game sees for the window's present size.
    ResizeEvent ScreenForWindow() const;

    SDL_Window* _window;
    void* _context;
    Vector2 _logicalSize;
    int _swapInterval = -1;
    bool _reportSize = true;
};

}  // namespace engine
