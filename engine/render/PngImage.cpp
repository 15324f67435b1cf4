/*
 * Moves RGBA pixels between PNG files and memory. Reading goes from cheap tests to costly ones:
 * open, signature, header, then the full decode, and the output is filled only after the last
 * succeeds. Writing checks that the buffer fits its dimensions before encoding it.
 */
#include "engine/render/PngImage.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/log/Log.h"

namespace engine {
namespace {

constexpr unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Far beyond any sprite; a header claiming more is damaged or hostile.
constexpr int MaxSide = 16384;

}  // namespace

bool ReadPng(const std::filesystem::path& path, ImagePixels& out) {
    // Emptied up front, so every failing return below leaves no pixels from an earlier call.
    out = ImagePixels{};
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        LogError("Sprite image " + path.string() + " can't be opened; the sprite is drawn as its colour");
        return false;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The size test must come first, or memcmp would read past the end of a file shorter than the
    // signature.
    if (bytes.size() < sizeof Signature || std::memcmp(bytes.data(), Signature, sizeof Signature) != 0) {
        LogError("Sprite image " + path.string() + " is not a PNG file; the sprite is drawn as its colour");
        return false;
    }
    int width = 0, height = 0, channels = 0;
    // Only the header is parsed here, so an absurd size is turned down before memory for its
    // pixels is allocated. At the limit, 16384 x 16384 x 4 is 1 GiB.
    if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) == 0 || width <= 0 ||
        height <= 0 || width > MaxSide || height > MaxSide) {
        LogError("Sprite image " + path.string() + " has a damaged or oversized header; the sprite is drawn as its colour");
        return false;
    }
    // The final 4 asks for RGBA whatever the file holds; channels still reports the file's own
    // count, so it must not be used to size the result.
    unsigned char* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        LogError("Sprite image " + path.string() + " can't be decoded (" + stbi_failure_reason() +
                 "); the sprite is drawn as its colour");
        return false;
    }
    out.width = width;
    out.height = height;
    out.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    return true;
}

bool WritePng(const std::filesystem::path& path, const FramePixels& pixels) {
    // The encoder reads height rows of width * 4 bytes without knowing the buffer's length, so a
    // shorter buffer would be overrun.
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgba.size() != static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height) * 4) {
        LogError("Screenshot " + path.string() + " not written: there are no frame pixels to write");
        return false;
    }
    if (stbi_write_png(path.c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(), pixels.width * 4) == 0) {
        LogError("Screenshot " + path.string() + " can't be written");
        return false;
    }
    return true;
}

}  // namespace engine
