// Writes the monitor's default warning sound, a rising pair of beeps, as a wave file. It is short enough to end within
// the shortest repeat cycle.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <numbers>
#include <vector>

namespace {

constexpr std::uint32_t kSampleRate = 22'050;
constexpr double kBeepSeconds = 0.14;
constexpr double kFadeSeconds = 0.01;
constexpr double kAmplitude = 20'000;

/// One channel of 16-bit samples.
struct WaveHeader {
    char riff[4] = {'R', 'I', 'F', 'F'};
    std::uint32_t riffSize = 0;
    char format[8] = {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    std::uint32_t formatSize = 16;
    std::uint16_t encoding = 1;
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = kSampleRate;
    std::uint32_t bytesPerSecond = 2 * kSampleRate;
    std::uint16_t bytesPerSample = 2;
    std::uint16_t bitsPerSample = 16;
    char data[4] = {'d', 'a', 't', 'a'};
    std::uint32_t dataSize = 0;
};
static_assert(sizeof(WaveHeader) == 44);

std::vector<std::int16_t> Beeps(std::initializer_list<double> frequencies) {
    std::vector<std::int16_t> samples;
    for (const double hertz : frequencies) {
        for (int sample = 0; sample < kBeepSeconds * kSampleRate; ++sample) {
            const double time = static_cast<double>(sample) / kSampleRate;
            const double fade = std::min({1.0, time / kFadeSeconds, (kBeepSeconds - time) / kFadeSeconds});
            samples.push_back(
                static_cast<std::int16_t>(kAmplitude * fade * std::sin(2 * std::numbers::pi * hertz * time)));
        }
    }
    return samples;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: make_warning_sound FILE\n";
        return 2;
    }
    const std::vector<std::int16_t> samples = Beeps({880, 1175});
    WaveHeader header;
    header.dataSize = static_cast<std::uint32_t>(samples.size()) * header.bytesPerSample;
    header.riffSize = header.dataSize + sizeof(header) - sizeof(header.riff) - sizeof(header.riffSize);

    std::ofstream file(argv[1], std::ios::binary);
    file.write(reinterpret_cast<const char*>(&header), sizeof(header));
    file.write(reinterpret_cast<const char*>(samples.data()), header.dataSize);
    return file.flush() ? 0 : 1;
}
