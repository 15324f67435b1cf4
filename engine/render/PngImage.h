#pragma once
// PNG files in and out of the renderer: sprite textures read with stb_image, screenshots written
// with stb_image_write. Reading checks the PNG signature first, so a file of another kind is
// named as such; a truncated or damaged file gives one error line naming it and no pixels.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

// Rows from the top, 4 bytes (RGBA) a pixel.
struct ImagePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// False with one error line (and `out` emptied) when the file is missing, not a PNG or damaged.
bool ReadPng(const std::filesystem::path& path, ImagePixels& out);
// False with one error line when the pixels are empty or the file cannot be written.
bool WritePng(const std::filesystem::path& path, const FramePixels& pixels);

}  // namespace engine
