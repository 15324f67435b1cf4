// The content build step for the shipped sound clips: synthesises them and writes them as WAV
// files into the content tree, or, with --check, compares the shipped files with what it
// would write (a test runs the check, so an edit here without regenerating fails).
// Usage: soundgen CONTENT_DIR [--check]
// The synthesis uses only +, -, *, / and floor on doubles (no libm sine or exponent, whose last
// bits differ between C libraries), so every machine writes the same bytes.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/WavReader.h"

namespace {

constexpr int Rate = 22050;
constexpr double TwoPi = 6.283185307179586476925;

// sin(2 pi x) by a Taylor series on the reduced angle; good to about 1e-6, far below 16 bits.
double Sine(double x) {
    double a = (x - std::floor(x + 0.5)) * TwoPi;  // -pi..pi
    const double a2 = a * a;
    double term = a, sum = a;
    for (int n = 1; n <= 8; ++n) {
        term *= -a2 / ((2.0 * n) * (2.0 * n + 1));
        sum += term;
    }
    return sum;
}

// xorshift32: the same noise everywhere.
class Noise {
public:
    double Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<double>(_state) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t _state = 0x9E3779B9u;
};

struct Clip {
    const char* name;
    double seconds;
    // Sample i of the clip, about -1..1.
    std::function<double(int i, double t)> sample;
};

// A short rise and a fall to zero, so no clip starts or ends with a click.
double Edges(double t, double length, double rise, double fall) {
    double gain = 1;
    if (t < rise) gain = t / rise;
    if (t > length - fall) gain = (length - t) / fall;
    return gain < 0 ? 0 : gain;
}

std::vector<Clip> Clips() {
    std::vector<Clip> clips;
    // A soft tick for interface buttons.
    clips.push_back({"ButtonClick", 0.05, [](int, double t) {
                         const double decay = 1 - t / 0.05;
                         return (0.6 * Sine(1200 * t) + 0.2 * Sine(2400 * t)) * decay * decay * Edges(t, 0.05, 0.002, 0.005);
                     }});
    // A body hit: a low thump under a burst of darkened noise.
    clips.push_back({"Hit", 0.15, [noise = Noise(), low = 0.0](int, double t) mutable {
                         low += 0.25 * (noise.Next() - low);
                         const double decay = 1 - t / 0.15;
                         return (0.7 * Sine(90 * t - 60 * t * t) + 0.5 * low) * decay * decay * Edges(t, 0.15, 0.002, 0.01);
                     }});
    // A thrown weapon: noise that swells and fades.
    clips.push_back({"Whoosh", 0.3, [noise = Noise(), low = 0.0, band = 0.0](int, double t) mutable {
                         low += 0.3 * (noise.Next() - low);
                         band += 0.5 * (low - band);
                         const double shape = t < 0.12 ? t / 0.12 : (0.3 - t) / 0.18;
                         return 1.6 * (low - band) * shape;
                     }});
    // A reward: three rising notes.
    clips.push_back({"Reward", 0.39, [](int, double t) {
                         static const double notes[3] = {1046.5, 1318.5, 1568.0};
                         const int index = t < 0.13 ? 0 : (t < 0.26 ? 1 : 2);
                         const double local = t - index * 0.13;
                         return 0.5 * Sine(notes[index] * local) * Edges(local, 0.13, 0.004, 0.06);
                     }});
    // The menu music: a four-second loop of eight notes over a bass that ends where it starts.
    clips.push_back({"MenuMusic", 4.0, [](int, double t) {
                         static const double melody[8] = {523.3, 659.3, 784.0, 659.3, 587.3, 698.5, 880.0, 698.5};
                         static const double bass[2] = {130.8, 146.8};
                         const int note = static_cast<int>(t / 0.5);
                         const double local = t - note * 0.5;
                         const double bassLocal = t - (note / 4) * 2.0;
                         return 0.3 * Sine(melody[note] * local) * Edges(local, 0.5, 0.01, 0.2) +
                                0.25 * Sine(bass[note / 4] * bassLocal) * Edges(bassLocal, 2.0, 0.02, 0.1);
                     }});
    return clips;
}

std::string Render(const Clip& clip) {
    engine::AudioSamples samples;
    samples.frequency = Rate;
    samples.channels = 1;
    const int count = static_cast<int>(clip.seconds * Rate);
    samples.data.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        double value = clip.sample(i, static_cast<double>(i) / Rate);
        value = value > 1 ? 1 : (value < -1 ? -1 : value);
        samples.data.push_back(static_cast<std::int16_t>(std::floor(value * 32767.0 + 0.5)));
    }
    return engine::WriteWav(samples);
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::string(argv[2]) != "--check")) {
        std::fprintf(stderr, "usage: soundgen CONTENT_DIR [--check]\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "Assets/Audio/Clips";
    const bool check = argc == 3;
    int stale = 0;
    for (const Clip& clip : Clips()) {
        const std::filesystem::path file = folder / (std::string(clip.name) + ".wav");
        const std::string bytes = Render(clip);
        if (check) {
            if (!std::filesystem::exists(file) || ReadFile(file) != bytes) {
                std::fprintf(stderr, "%s differs from what soundgen writes; regenerate with the 'sounds' target\n", file.string().c_str());
                ++stale;
            }
            continue;
        }
        std::filesystem::create_directories(folder);
        std::ofstream out(file, std::ios::binary);
        out << bytes;
        if (!out) {
            std::fprintf(stderr, "%s could not be written\n", file.string().c_str());
            return 1;
        }
    }
    return stale == 0 ? 0 : 1;
}
