// The files the desktop renderer reads and writes, and the windows it can't have: each bad
// case is one error line and no crash.
#include <fstream>

#include "engine/render/FontRaster.h"
#include "engine/render/PngImage.h"
#include "engine/window/SdlWindow.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using namespace engine;

class DesktopInputFilesTest : public RuntimeFixture {};

TEST_F(DesktopInputFilesTest, APngWrittenIsReadBackAndBadSpriteFilesGiveOneErrorLineEach) {
    // Six pixels of four bytes each, top to bottom in any agreed row order. The last two have
    // alpha 128 and 0, so the comparison fails if colours are multiplied by alpha or dropped under
    // transparent pixels.
    const FramePixels written{3, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 1, 2, 3, 255, 4, 5, 6, 128, 7, 8, 9, 0}};
    const auto good = contentDir / "good.png";
    ASSERT_TRUE(WritePng(good, written));
    ImagePixels read;
    ASSERT_TRUE(ReadPng(good, read));
    EXPECT_EQ(read.width, 3);
    EXPECT_EQ(read.height, 2);
    EXPECT_EQ(read.rgba, written.rgba);

    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        const char* name;
        std::string content;
        const char* says;
    };
    // Each case gets further than the one before or fails on the same check: the first two have a
    // wrong signature, the third has the 8 signature bytes and no header, and the last has a
    // header but only half of the file.
    const Case cases[] = {
        {"text.png", "not an image at all", "is not a PNG file"},
        {"jpeg.png", std::string("\xff\xd8\xff\xe0", 4) + std::string(64, '\0'), "is not a PNG file"},
        {"signature.png", bytes.substr(0, 8), "damaged or oversized header"},
        {"truncated.png", bytes.substr(0, bytes.size() / 2), "can't be decoded"},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before ReadPng opens the file.
        std::ofstream(contentDir / c.name, std::ios::binary) << c.content;
        EXPECT_FALSE(ReadPng(contentDir / c.name, read)) << c.name;
        // read still held the good image before the first case, so a failed read has to clear it.
        EXPECT_TRUE(read.rgba.empty());
        ExpectErrors(1, c.says);
    }
    EXPECT_FALSE(ReadPng(contentDir / "missing.png", read));
    ExpectErrors(1, "can't be opened");
    EXPECT_FALSE(WritePng(contentDir / "empty.png", FramePixels{}));
    ExpectErrors(1, "no frame pixels to write");
}

TEST_F(DesktopInputFilesTest, TheFontRastersTextAsWhiteCoverageAndABadFontIsOneErrorLine) {
    auto font = FontRaster::Open(FontRaster::DefaultFontPath());
    ASSERT_NE(font, nullptr);
    ImagePixels line, wrapped, larger;
    ASSERT_TRUE(font->Render("one two three", 20, 0, LineAlign::Left, line));
    ASSERT_TRUE(font->Render("one two three", 20, 50, LineAlign::Left, wrapped));
    ASSERT_TRUE(font->Render("one two three", 40, 0, LineAlign::Left, larger));
    // A wrap width of 0 keeps the text on one line, while 50 breaks it. More than twice the single
    // line's height means that at least three lines were laid out.
    EXPECT_GT(wrapped.height, 2 * line.height);
    EXPECT_LE(wrapped.width, 60);
    EXPECT_GT(larger.width, line.width * 3 / 2);
    bool white = true, covered = false;
    for (std::size_t i = 0; i < line.rgba.size(); i += 4) {
        if (line.rgba[i + 3] == 0) continue;
        // Without this flag a fully transparent image would pass the colour check, since pixels
        // with zero alpha are skipped.
        covered = true;
        white = white && line.rgba[i] == 255 && line.rgba[i + 1] == 255 && line.rgba[i + 2] == 255;
    }
    EXPECT_TRUE(covered);
    EXPECT_TRUE(white);
    EXPECT_FALSE(font->Render("", 20, 0, LineAlign::Left, line));

    std::ofstream(contentDir / "broken.ttf") << "no font here";
    for (const auto& path : {contentDir / "broken.ttf", contentDir / "missing.ttf"}) {
        EXPECT_EQ(FontRaster::Open(path), nullptr);
        ExpectErrors(1, "can't be opened");
    }
}

TEST_F(DesktopInputFilesTest, AWindowWithoutOpenGLIsOneErrorLineAndNoWindow) {
    // SDL's dummy video driver makes windows but no GL contexts.
    const char* before = std::getenv("SDL_VIDEODRIVER");
    // The text is copied because the pointer from getenv may no longer be valid after setenv.
    const std::string saved = before != nullptr ? before : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_EQ(SdlWindow::Open(WindowSettings{}), nullptr);
    ExpectErrors(1, "Window: ");
    EXPECT_EQ(SdlWindow::Open(WindowSettings{{0, 100}}), nullptr);
    ExpectErrors(1, "logical size below 1 x 1");
    // The variable belongs to the whole process, so later tests would inherit the dummy driver. An
    // unset variable is removed again, not set to an empty string.
    if (before != nullptr) {
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
}

}  // namespace
