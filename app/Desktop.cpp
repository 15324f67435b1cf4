/*
 * Opens the window, renderer and audio in turn and installs them as the runtime's back ends. Each
 * check that can end in false comes before the first Use call, so a run that stays headless has
 * had no back end replaced here.
 */
#include "app/Desktop.h"

#include <cstdlib>

#include "app/Options.h"
#include "engine/audio/SdlMixerAudio.h"
#include "engine/log/Log.h"
#include "engine/render/FontRaster.h"
#include "engine/drawing/FrameDrawer.h"
#include "engine/render/GlRenderer.h"
#include "engine/window/SdlWindow.h"

namespace {

bool HasDisplay() {
    // A variable set to empty text counts as missing, so an empty DISPLAY with no WAYLAND_DISPLAY
    // means headless.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return true;
    return false;
}

}  // namespace

bool OpenDesktop(const GameOptions& options, const std::filesystem::path& contentDir) {
    if (options.headless) return false;
    if (!HasDisplay()) {
        engine::LogInfo("No display: the game runs headless (stop it with Ctrl+C)");
        return false;
    }
    engine::WindowSettings settings;
    settings.logicalSize = engine::Vector2(options.screenWidth, options.screenHeight);
    auto window = engine::SdlWindow::Open(settings);
    if (!window) {
        engine::LogInfo("The game runs headless");
        return false;
    }
    // A font that can't be opened leaves texts undrawn; the rest is still drawn.
    auto renderer = engine::GlRenderer::Create(contentDir, engine::FontRaster::Open(engine::FontRaster::DefaultFontPath()));
    if (!renderer) {
        engine::LogInfo("The game runs headless");
        return false;
    }
    // Both exist by now, so the window is never installed without its renderer.
    engine::WindowBackend::Use(std::move(window));
    engine::RenderBackend::Use(std::move(renderer));
    // Audio is optional: a null result only skips its Use call.
    if (auto audio = engine::SdlMixerAudio::Open()) engine::AudioBackend::Use(std::move(audio));
    engine::StartDrawingFrames();
    return true;
}
