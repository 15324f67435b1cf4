/*
 * Lays out and draws a text with SDL_ttf and hands it back as tightly packed RGBA pixels. Open
 * starts the library and loads the font, Render reuses that font for each text and changes its
 * size as needed, and the destructor releases both.
 */
#include "engine/render/FontRaster.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/log/Log.h"

namespace engine {

struct FontRaster::Impl {
    TTF_Font* font = nullptr;
    int size = 0;
};

namespace {
// Larger sizes are drawn at this size and look blurred rather than asking FreeType for glyphs
// of thousands of pixels.
constexpr int MaxPixelSize = 512;
}  // namespace

std::filesystem::path FontRaster::DefaultFontPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

FontRaster::FontRaster(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

std::unique_ptr<FontRaster> FontRaster::Open(const std::filesystem::path& path) {
    if (TTF_Init() != 0) {
        LogError(std::string("Text: the font library can't start (") + TTF_GetError() + "); texts are not drawn");
        return nullptr;
    }
    // The size must match the one stored in impl->size below, since Render compares against that
    // to decide whether to resize.
    TTF_Font* font = TTF_OpenFont(path.c_str(), 16);
    if (font == nullptr) {
        // The message is built before TTF_Quit, while the library's error still belongs to the
        // failed open.
        LogError("Text: the font " + path.string() + " can't be opened (" + TTF_GetError() + "); texts are not drawn");
        TTF_Quit();
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->font = font;
    impl->size = 16;
    // The constructor is private, so make_unique can't reach it.
    return std::unique_ptr<FontRaster>(new FontRaster(std::move(impl)));
}

FontRaster::~FontRaster() {
    // The font has to be closed before the library shuts down. The TTF_Quit after it balances the
    // TTF_Init in Open.
    TTF_CloseFont(_impl->font);
    TTF_Quit();
}

bool FontRaster::Render(const std::string& text, int pixelSize, int wrapWidth, LineAlign align, ImagePixels& out) {
    out = ImagePixels{};
    if (text.empty()) return false;
    pixelSize = std::clamp(pixelSize, 1, MaxPixelSize);
    // The size is recorded only on success, so after a failure the text is drawn at the previous
    // size and the next call tries again.
    if (pixelSize != _impl->size && TTF_SetFontSize(_impl->font, pixelSize) == 0) _impl->size = pixelSize;
    TTF_SetFontWrappedAlign(_impl->font, align == LineAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                         : align == LineAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                                      : TTF_WRAPPED_ALIGN_RIGHT);
    // A negative width is raised to 0 first, because the unsigned cast would turn it into a huge
    // wrap width.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(_impl->font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                          static_cast<Uint32>(std::max(wrapWidth, 0)));
    if (surface == nullptr) return false;
    // On a little-endian machine this format lies in memory as the bytes R, G, B, A.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(surface);
    if (rgba == nullptr) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba);
    // Rows are copied one at a time because the surface's pitch may exceed width * 4, while the
    // output has no padding.
    for (int row = 0; row < rgba->h; ++row)
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(rgba->w) * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(row) * static_cast<std::size_t>(rgba->pitch),
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out.width > 0 && out.height > 0;
}

}  // namespace engine
