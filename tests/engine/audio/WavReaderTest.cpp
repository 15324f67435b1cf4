/*
 * Checks ReadWav against files built byte by byte, and against WriteWav for the round trip. Put16
 * and Put32 write numbers, Fmt makes the body of a format chunk, Chunk adds id, size and padding,
 * and Riff wraps the result, so a test can spoil one field and keep the rest valid. A read gives
 * either samples or an error text, and the tests look at both.
 */
#include "engine/audio/WavReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace engine;

// WAV numbers are little-endian, so the low byte goes first: 1000, or 0x03E8, is written as E8 03.
void Put16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}
void Put32(std::string& out, std::uint32_t value) {
    Put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(value >> 16));
}

std::string Chunk(const std::string& id, const std::string& body) {
    std::string out = id;
    // The size is that of the body alone. A body of 3 bytes is written with size 3 and then gets
    // one zero byte, because chunks start at even offsets.
    Put32(out, static_cast<std::uint32_t>(body.size()));
    out += body;
    if (body.size() % 2 != 0) out += '\0';
    return out;
}

std::string Fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, int blockAlign = -1) {
    std::string body;
    Put16(body, tag);
    Put16(body, channels);
    Put32(body, rate);
    Put32(body, rate * channels * bits / 8);
    // Left at -1, the block size is worked out: 2 channels of 16 bits give 4 bytes. A value of 0
    // or more is written as it is, which lets a case give a wrong one.
    Put16(body, static_cast<std::uint16_t>(blockAlign >= 0 ? blockAlign : channels * bits / 8));
    Put16(body, bits);
    return body;
}

std::string Riff(const std::string& chunks) {
    std::string out = "RIFF";
    // The RIFF size counts the four letters "WAVE" and the chunks, but not the id and the size
    // field before them.
    Put32(out, static_cast<std::uint32_t>(4 + chunks.size()));
    return out + "WAVE" + chunks;
}

TEST(WavReaderTest, WrittenSamplesReadBackExactly) {
    AudioSamples samples;
    samples.frequency = 22050;
    samples.channels = 2;
    // Includes both ends of the 16-bit range. Six values in two channels are 3 frames, and the
    // length is counted in frames, not values.
    samples.data = {0, -1, 32767, -32768, 1234, -4321};
    const WavReadResult read = ReadWav(WriteWav(samples));
    ASSERT_NE(read.samples, nullptr) << read.error;
    EXPECT_EQ(read.samples->frequency, 22050);
    EXPECT_EQ(read.samples->channels, 2);
    EXPECT_EQ(read.samples->data, samples.data);
    EXPECT_EQ(read.samples->Frames(), 3u);
    EXPECT_DOUBLE_EQ(read.samples->Length(), 3.0 / 22050);
}

TEST(WavReaderTest, EightBitExtensibleAndUnknownChunksAreRead) {
    // 8-bit samples are unsigned around 128; an odd-sized unknown chunk is padded and skipped.
    const std::string eightBit = Riff(Chunk("LIST", "abc") + Chunk("fmt ", Fmt(1, 1, 8000, 8)) + Chunk("data", std::string("\x80\xFF\x00", 3)));
    WavReadResult read = ReadWav(eightBit);
    ASSERT_NE(read.samples, nullptr) << read.error;
    // Each byte becomes (byte - 128) * 256: 0x80 gives 0, 0xFF gives 127 * 256 and 0x00 gives -128
    // * 256. The input string has an explicit length because its last byte is zero.
    EXPECT_EQ(read.samples->data, (std::vector<std::int16_t>{0, 127 * 256, -128 * 256}));

    std::string extensible = Fmt(0xFFFE, 1, 44100, 16);
    // The extension is 22 bytes long: 2 for the valid bits, 4 for the channel mask and 16 for the
    // sub-format GUID, whose first 2 bytes are the tag and whose other 14 are left zero here.
    Put16(extensible, 22);
    Put16(extensible, 16);
    Put32(extensible, 4);
    Put16(extensible, 1);  // the PCM sub-format GUID starts with the tag
    extensible += std::string(14, '\0');
    std::string data;
    Put16(data, 100);
    data += '\x07';  // a trailing partial frame is dropped
    read = ReadWav(Riff(Chunk("fmt ", extensible) + Chunk("data", data)));
    ASSERT_NE(read.samples, nullptr) << read.error;
    EXPECT_EQ(read.samples->data, (std::vector<std::int16_t>{100}));
}

struct BadFile {
    const char* name;
    std::string bytes;
    const char* reason;
};

TEST(WavReaderTest, FilesBreakingARuleAreRefusedWithTheReasonAndNeverReadPastTheirEnd) {
    const std::string fmt16 = Chunk("fmt ", Fmt(1, 1, 22050, 16));
    // Put together by hand because Chunk would write the true size. This data chunk claims 1000
    // bytes and has 2.
    std::string truncated = Riff(fmt16);
    truncated += "data";
    Put32(truncated, 1000);
    truncated += "ab";
    // Each entry breaks one rule, and `reason` is a part of the message that names it. Strings
    // with zero bytes inside are given their length, or they would end at the first zero.
    const std::vector<BadFile> cases = {
        {"empty", "", "not a RIFF WAVE file"},
        {"another RIFF", std::string("RIFF\x04\0\0\0AVI ", 12), "not a RIFF WAVE file"},
        {"no fmt", Riff(Chunk("data", "abcd")), "no fmt chunk"},
        {"no data", Riff(fmt16), "no data chunk"},
        {"a chunk past the end", truncated, "runs past the end"},
        {"a short fmt", Riff(Chunk("fmt ", "abcd") + Chunk("data", "ab")), "shorter than 16 bytes"},
        {"compressed", Riff(Chunk("fmt ", Fmt(2, 1, 22050, 4)) + Chunk("data", "ab")), "is not PCM"},
        {"24-bit", Riff(Chunk("fmt ", Fmt(1, 1, 22050, 24)) + Chunk("data", "abc")), "24-bit"},
        {"no channels", Riff(Chunk("fmt ", Fmt(1, 0, 22050, 16)) + Chunk("data", "ab")), "0 channels"},
        {"nine channels", Riff(Chunk("fmt ", Fmt(1, 9, 22050, 16)) + Chunk("data", "ab")), "9 channels"},
        {"no rate", Riff(Chunk("fmt ", Fmt(1, 1, 0, 16)) + Chunk("data", "ab")), "0 Hz"},
        {"a wrong block size", Riff(Chunk("fmt ", Fmt(1, 2, 22050, 16, 3)) + Chunk("data", "abcd")), "block size"},
        {"two fmt chunks", Riff(fmt16 + fmt16 + Chunk("data", "ab")), "two fmt chunks"},
        {"two data chunks", Riff(fmt16 + Chunk("data", "ab") + Chunk("data", "ab")), "two data chunks"},
    };
    for (const BadFile& bad : cases) {
        const WavReadResult read = ReadWav(bad.bytes);
        // A refused file gives no samples at all, not the part read before the fault.
        EXPECT_EQ(read.samples, nullptr) << bad.name;
        EXPECT_NE(read.error.find(bad.reason), std::string::npos) << bad.name << ": " << read.error;
    }
}

}  // namespace
