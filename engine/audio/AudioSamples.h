#pragma once
// Decoded sound: signed 16-bit PCM frames, interleaved by channel. Made once (read from a
// file or built in code) and never changed, so clips, back ends and playing voices share one
// copy through shared_ptr and a back end may keep it while a voice plays after its clip is gone.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct AudioSamples {
    static constexpr int MaxChannels = 8;
    static constexpr int MaxFrequency = 384000;

    int frequency = 0;               // frames per second, 1..MaxFrequency
    int channels = 0;                // 1..MaxChannels
    std::vector<std::int16_t> data;  // Frames() * channels values

    std::size_t Frames() const { return channels > 0 ? data.size() / static_cast<std::size_t>(channels) : 0; }
    // Seconds at pitch 1.
    double Length() const { return frequency > 0 ? static_cast<double>(Frames()) / frequency : 0; }
};

}  // namespace engine
