/*
 * Turns the bytes of a RIFF WAVE file into 16-bit samples and back. ReadWav walks the chunk list
 * once, has ReadFormat check the fmt body, and keeps only a view of the data body; it decodes
 * after the walk, so the two chunks may come in either order. U16 and U32 build little-endian
 * numbers from single bytes, whatever the byte order of the machine. WriteWav lays out a fixed
 * header followed by 16-bit data. No state is kept between calls.
 */
#include "engine/audio/WavReader.h"

#include <optional>

namespace engine {
namespace {

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatExtensible = 0xFFFE;

// Low byte first: 0x44 0xAC gives 0xAC44, which is 44100. The casts to unsigned char stop bytes
// from 0x80 up from being sign-extended over the other half. There is no bounds check, so the
// caller must know that at + 1 lies inside the view.
std::uint16_t U16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

std::uint32_t U32(std::string_view bytes, std::size_t at) {
    // The high half is widened before the shift; left as 16 bits it would be promoted to int,
    // which can't hold 0x8000 << 16.
    return static_cast<std::uint32_t>(U16(bytes, at)) | (static_cast<std::uint32_t>(U16(bytes, at + 2)) << 16);
}

struct Format {
    int channels = 0;
    int frequency = 0;
    int bits = 0;
    std::size_t blockAlign = 0;
};

WavReadResult Refuse(std::string reason) { return WavReadResult{nullptr, std::move(reason)}; }

// Empty when the fmt chunk body is usable, else why not.
std::string ReadFormat(std::string_view body, Format& format) {
    if (body.size() < 16) return "the fmt chunk is shorter than 16 bytes";
    std::uint16_t tag = U16(body, 0);
    if (tag == FormatExtensible) {
        if (body.size() < 40) return "the extensible fmt chunk is shorter than 40 bytes";
        tag = U16(body, 24);  // the sub-format GUID starts with the format tag
    }
    if (tag != FormatPcm) return "format " + std::to_string(tag) + " is not PCM";
    const std::uint16_t channels = U16(body, 2);
    const std::uint32_t frequency = U32(body, 4);
    const std::uint16_t blockAlign = U16(body, 12);
    const std::uint16_t bits = U16(body, 14);
    if (channels < 1 || channels > AudioSamples::MaxChannels) return std::to_string(channels) + " channels (1 to 8 are read)";
    if (frequency < 1 || frequency > static_cast<std::uint32_t>(AudioSamples::MaxFrequency))
        return "a sample rate of " + std::to_string(frequency) + " Hz";
    if (bits != 8 && bits != 16) return std::to_string(bits) + "-bit samples (8 and 16 bits are read)";
    // The decoder steps by sample size alone, so a padded layout can't be read: 16-bit stereo must
    // have 2 * (16 / 8) = 4.
    if (blockAlign != channels * (bits / 8)) return "a block size of " + std::to_string(blockAlign) + " bytes that does not match the channels";
    // Assigned only after all checks have passed, so a refused chunk leaves the caller's format
    // untouched.
    format = Format{channels, static_cast<int>(frequency), bits, blockAlign};
    return {};
}

}  // namespace

WavReadResult ReadWav(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return Refuse("not a RIFF WAVE file");
    // The RIFF size is often wrong in files written by streaming tools; the chunks are checked
    // against the bytes actually there instead.
    std::optional<Format> format;
    std::optional<std::string_view> data;
    std::size_t at = 12;
    // Here at is at most bytes.size(), so the subtraction can't wrap. Fewer than 8 bytes left
    // can't hold a chunk header and end the walk without an error.
    while (bytes.size() - at >= 8) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint32_t size = U32(bytes, at + 4);
        const std::size_t body = at + 8;
        // Compared by subtraction, because body + size could wrap where size_t has 32 bits.
        if (size > bytes.size() - body) return Refuse("the '" + std::string(id) + "' chunk runs past the end of the file");
        const std::string_view content = bytes.substr(body, size);
        if (id == "fmt ") {
            if (format) return Refuse("two fmt chunks");
            Format read;
            if (std::string problem = ReadFormat(content, read); !problem.empty()) return Refuse(std::move(problem));
            format = read;
        } else if (id == "data") {
            if (data) return Refuse("two data chunks");
            data = content;
        }
        // Chunks are padded to an even size; the pad byte may be missing after the last one.
        at = body + size + (size % 2);
        // A missing pad byte leaves at one past the end, where the unsigned subtraction in the
        // loop condition would wrap to a huge number.
        if (at > bytes.size()) break;
    }
    if (!format) return Refuse("no fmt chunk");
    if (!data) return Refuse("no data chunk");

    auto samples = std::make_shared<AudioSamples>();
    samples->frequency = format->frequency;
    samples->channels = format->channels;
    // Whole frames only: 10 bytes of 16-bit stereo give 10 / 4 = 2 frames, thus 4 values, and the
    // last 2 bytes are ignored.
    const std::size_t frames = data->size() / format->blockAlign;
    const std::size_t values = frames * static_cast<std::size_t>(format->channels);
    samples->data.resize(values);
    for (std::size_t i = 0; i < values; ++i) {
        if (format->bits == 8) {
            // Silence in unsigned 8-bit is 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
            // 32512.
            samples->data[i] = static_cast<std::int16_t>((static_cast<int>(static_cast<unsigned char>((*data)[i])) - 128) * 256);
        } else {
            samples->data[i] = static_cast<std::int16_t>(U16(*data, i * 2));
        }
    }
    return WavReadResult{std::move(samples), {}};
}

std::string WriteWav(const AudioSamples& samples) {
    const auto put16 = [](std::string& out, std::uint16_t value) {
        out += static_cast<char>(value & 0xFF);
        out += static_cast<char>(value >> 8);
    };
    const auto put32 = [&](std::string& out, std::uint32_t value) {
        put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
        put16(out, static_cast<std::uint16_t>(value >> 16));
    };
    const auto channels = static_cast<std::uint16_t>(samples.channels);
    const auto frequency = static_cast<std::uint32_t>(samples.frequency);
    const auto dataBytes = static_cast<std::uint32_t>(samples.Frames() * channels * 2);
    std::string out;
    out.reserve(44 + dataBytes + 1);
    out += "RIFF";
    // Counts what follows the first 8 bytes, so 44 - 8 = 36 bytes of header plus the data.
    put32(out, 36 + dataBytes + (dataBytes % 2));
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, FormatPcm);
    put16(out, channels);
    put32(out, frequency);
    // Bytes per second: 44100 Hz in stereo gives 44100 * 2 * 2 = 176400.
    put32(out, frequency * channels * 2);
    put16(out, static_cast<std::uint16_t>(channels * 2));
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (std::size_t i = 0; i < samples.Frames() * channels; ++i) put16(out, static_cast<std::uint16_t>(samples.data[i]));
    return out;
}

}  // namespace engine
