#pragma once
// A fresh runtime with a real window and its OpenGL renderer, for the tests that read pixels or
// push SDL events. Without a display (the plain test run) the test is skipped; ./test runs the
// windowed tests again under Xvfb. Each frame polls the window, runs, draws and presents, as the
// executable does.
#include <cstdlib>

#include "engine/render/FontRaster.h"
#include "engine/drawing/FrameDrawer.h"
#include "engine/render/GlRenderer.h"
#include "engine/window/SdlWindow.h"
#include "tests/support/RuntimeFixture.h"

class DesktopFixture : public RuntimeFixture {
protected:
    // The size the screen (and, on a large enough display, the window) has.
    static constexpr float ScreenWidth = 270;
    static constexpr float ScreenHeight = 480;

    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') GTEST_SKIP() << "no display: run under xvfb-run";
        engine::WindowSettings settings;
        settings.logicalSize = {ScreenWidth, ScreenHeight};
        auto opened = engine::SdlWindow::Open(settings);
        ASSERT_NE(opened, nullptr);
        window = opened.get();
        engine::WindowBackend::Use(std::move(opened));
        auto renderer = engine::GlRenderer::Create(contentDir, engine::FontRaster::Open(engine::FontRaster::DefaultFontPath()));
        ASSERT_NE(renderer, nullptr);
        gl = renderer.get();
        engine::RenderBackend::Use(std::move(renderer));
        engine::StartDrawingFrames();
        DrawnFrame();
    }
    void TearDown() override {
        // The GL objects go before the context that holds them.
        engine::RenderBackend::Use(nullptr);
        engine::WindowBackend::Use(nullptr);
        RuntimeFixture::TearDown();
    }

    void DrawnFrame() {
        engine::WindowBackend::Current().PollEvents();
        Frame();
        engine::WindowBackend::Current().Present(0);
    }

    engine::SdlWindow* window = nullptr;
    engine::GlRenderer* gl = nullptr;
};
