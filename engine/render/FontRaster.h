#pragma once
// Texts as pixels, through SDL2_ttf: one TrueType font file at any pixel size, lines broken at
// a width when asked, each line placed left, centred or right. The glyphs are white with their
// coverage in alpha, so the renderer tints them with the text's colour. A font that can't be
// opened gives one error line and no raster (texts are then not drawn).
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/PngImage.h"

namespace engine {

enum class LineAlign { Left, Center, Right };

class FontRaster {
public:
    // The font the game's texts use.
    static std::filesystem::path DefaultFontPath();
    // Null with one error line when the font can't be opened.
    static std::unique_ptr<FontRaster> Open(const std::filesystem::path& path);
    ~FontRaster();
    FontRaster(const FontRaster&) = delete;
    FontRaster& operator=(const FontRaster&) = delete;

    // `wrapWidth` in pixels, 0 for no wrapping (only line breaks in the text). False with `out`
    // emptied for an empty text or one the font can't lay out.
    bool Render(const std::string& text, int pixelSize, int wrapWidth, LineAlign align, ImagePixels& out);

private:
    struct Impl;
    explicit FontRaster(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
