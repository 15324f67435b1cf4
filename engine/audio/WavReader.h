#pragma once
// Our reader and writer of RIFF WAVE files holding uncompressed PCM: 8-bit unsigned or 16-bit
// signed little-endian samples, 1..8 channels, 1 Hz..384 kHz (a WAVE_FORMAT_EXTENSIBLE header
// is read when its sub-format is PCM). Every chunk size and offset is checked against the bytes
// given before anything is read; a file that breaks a rule is refused with the reason, never
// read past its end. A trailing partial frame is dropped. Unknown chunks are skipped.
// Runtime-independent, so the clip generator in tools/ writes with the same code.
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioSamples.h"

namespace engine {

struct WavReadResult {
    std::shared_ptr<const AudioSamples> samples;  // null when refused
    std::string error;                            // why, when refused
};

WavReadResult ReadWav(std::string_view bytes);
// A canonical 44-byte header and 16-bit data; the samples must satisfy the limits above.
std::string WriteWav(const AudioSamples& samples);

}  // namespace engine
