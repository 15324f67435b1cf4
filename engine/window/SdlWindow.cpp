/*
 * Opens one resizable SDL window with an OpenGL context and translates SDL's events into the
 * engine's own. Open builds everything in steps and undoes the earlier ones when a later one
 * fails; the destructor releases the same things in reverse. Three sizes are in play: the window
 * size, in which the mouse is reported, the drawable size in pixels for rendering, and the logical
 * screen, whose height is fixed and whose width follows the window's shape. Each poll empties
 * SDL's queue, and each present swaps the buffers.
 */
#include "engine/window/SdlWindow.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/log/Log.h"

namespace engine {
namespace {

// Shared by the whole process: set when Open succeeds and cleared by the destructor, so a failed
// Open can be tried again.
bool windowOpen = false;

Vector2 WindowSize(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace

SdlWindow::SdlWindow(SDL_Window* window, void* context, Vector2 logicalSize)
    : _window(window), _context(context), _logicalSize(logicalSize) {}

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings& settings) {
    if (windowOpen) {
        LogError("Window: a window is already open; no second one is made");
        return nullptr;
    }
    // The comparisons are negated so that NaN, which fails every comparison, is refused as well.
    if (!(settings.logicalSize.x >= 1) || !(settings.logicalSize.y >= 1) || !std::isfinite(settings.logicalSize.x) ||
        !std::isfinite(settings.logicalSize.y)) {
        LogError("Window: a logical size below 1 x 1 can't be shown");
        return nullptr;
    }
    // The game draws its own frames at its own pace; the desktop must not be blanked meanwhile.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The executable handles Ctrl+C itself, so that a stop delivers pause and quit.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        LogError(std::string("Window: the display can't be used (") + SDL_GetError() + ")");
        return nullptr;
    }
    // When the display named can't be reached SDL may fall back to drawing off-screen, which
    // shows the player nothing: that counts as no window unless it was asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked)) {
        LogError("Window: the display can't be used (SDL could only draw off-screen)");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // These have to be set before the window is created, because SDL applies them to windows and
    // contexts made afterwards.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    // The window shrinks to fit the given share of the desktop but never grows beyond its logical
    // size. With a share of 0.5, a usable area of 1600 x 900 and a logical size of 1200 x 900 the
    // limits are 0.67 and 0.5, so it opens at 600 x 450. If the desktop can't be measured the
    // scale stays 1.
    float scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
        scale = std::min({1.0f, settings.desktopShare * static_cast<float>(usable.w) / settings.logicalSize.x,
                          settings.desktopShare * static_cast<float>(usable.h) / settings.logicalSize.y});
    const int width = std::max(1, static_cast<int>(std::lround(settings.logicalSize.x * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(settings.logicalSize.y * scale)));
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        LogError(std::string("Window: the window can't be made (") + SDL_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        LogError(std::string("Window: no OpenGL 3.3 core context can be made (") + SDL_GetError() + ")");
        // No SdlWindow exists yet whose destructor could clean up, so the window and the video
        // subsystem are released here.
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    windowOpen = true;
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, context, settings.logicalSize));
}

SdlWindow::~SdlWindow() {
    // The context goes before its window, and both before the video subsystem they depend on.
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    windowOpen = false;
}

// On a high-density display this can be larger than the window size. The floor of 1 keeps
// FrameInfo's promise when SDL reports zero.
FrameInfo SdlWindow::FrameSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

// Keeps the logical height and fits the width to the window: a logical size of 1280 x 720 in a
// 1000 x 500 window gives a screen of 1440 x 720. A window without area falls back to the logical
// aspect, which avoids dividing by zero.
ResizeEvent SdlWindow::ScreenForWindow() const {
    const Vector2 window = WindowSize(_window);
    ResizeEvent event;
    const float aspect = window.x > 0 && window.y > 0 ? window.x / window.y : _logicalSize.x / _logicalSize.y;
    event.screenSize = Vector2(std::max(1.0f, std::round(_logicalSize.y * aspect)), _logicalSize.y);
    event.safeArea = Rect(Vector2(), event.screenSize);
    return event;
}

void SdlWindow::OnPollEvents(std::vector<WindowEvent>& events) {
    // The flag puts one size report ahead of all other events of the poll and is then cleared.
    if (_reportSize) {
        _reportSize = false;
        events.emplace_back(ScreenForWindow());
    }
    const Uint32 id = SDL_GetWindowID(_window);
    // SDL gives mouse positions in window units, so they are converted from the window size, not
    // the drawable size.
    auto screenPoint = [&](int x, int y) {
        return ScreenPointFromWindow(Vector2(static_cast<float>(x), static_cast<float>(y)), WindowSize(_window), ScreenSize());
    };
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT: events.emplace_back(QuitEvent{}); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // The break leaves only the switch: events of other windows and buttons are
                // dropped and the loop goes on.
                if (event.button.windowID != id || event.button.button != SDL_BUTTON_LEFT) break;
                events.emplace_back(PointerEvent{event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::PrimaryDown : PointerEvent::Kind::PrimaryUp,
                                                 screenPoint(event.button.x, event.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.windowID != id) break;
                events.emplace_back(PointerEvent{PointerEvent::Kind::Move, screenPoint(event.motion.x, event.motion.y)});
                break;
            case SDL_WINDOWEVENT:
                if (event.window.windowID != id) break;
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED: events.emplace_back(FocusEvent{true}); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: events.emplace_back(FocusEvent{false}); break;
                    // Repeats are not filtered, so a window that is both minimized and hidden can
                    // report the same pause twice.
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN: events.emplace_back(PauseEvent{true}); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN: events.emplace_back(PauseEvent{false}); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: events.emplace_back(ScreenForWindow()); break;
                    // SDL also queues SDL_QUIT when the last window closes, so one close can yield
                    // two quit events.
                    case SDL_WINDOWEVENT_CLOSE: events.emplace_back(QuitEvent{}); break;
                    default: break;
                }
                break;
            default: break;
        }
    }
}

// Sends a made-up mouse event through SDL's own queue, so the next poll treats it like a real one.
// The position is in window units, y down, and the window id has to match or the poll would drop
// it.
void SdlWindow::PushMouse(MouseAction action, int x, int y) {
    SDL_Event event{};
    const Uint32 id = SDL_GetWindowID(_window);
    if (action == MouseAction::Move) {
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = id;
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.type = action == MouseAction::LeftDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = id;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = action == MouseAction::LeftDown ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
    }
    SDL_PushEvent(&event);
}

void SdlWindow::OnPresent(int vSyncCount) {
    // Counts above 1 still wait for a single refresh. The interval is remembered whether or not
    // the driver accepts it, so a refusal is not retried every frame.
    const int interval = vSyncCount > 0 ? 1 : 0;
    if (interval != _swapInterval) {
        // A driver without vertical sync keeps swapping at once; the frame driver paces frames.
        SDL_GL_SetSwapInterval(interval);
        _swapInterval = interval;
    }
    SDL_GL_SwapWindow(_window);
}

}  // namespace engine
