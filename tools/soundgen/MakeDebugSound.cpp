// Writes the framework's confirmation sound (the debug-key switch and a re-read of the
// tunable constants): a short two-note chime, 16-bit mono PCM at 22050 Hz in a WAV file.
// The same run always writes the same bytes.
//
//   mivo-debugsound OUTPUT.wav
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

struct Note {
    double frequency;
    double start;    // seconds
    double duration; // seconds
};

// Two rising notes, each with a fast attack and an exponential fall, plus a quiet octave
// for brightness.
std::vector<int16_t> Synthesize()
{
    const Note notes[] = {{1046.5, 0.0, 0.07}, {1568.0, 0.045, 0.09}};
    const double length = 0.14;
    std::vector<int16_t> samples(size_t(length * kRate));
    for (size_t i = 0; i < samples.size(); ++i) {
        double t = double(i) / kRate;
        double value = 0;
        for (const Note& note : notes) {
            double local = t - note.start;
            if (local < 0 || local > note.duration)
                continue;
            double attack = std::min(local / 0.004, 1.0);
            double envelope = attack * std::exp(-local * 38.0);
            double phase = 2 * kPi * note.frequency * local;
            value += envelope * (std::sin(phase) + 0.25 * std::sin(2 * phase));
        }
        samples[i] = int16_t(std::lround(std::clamp(value * 0.45, -1.0, 1.0) * 32767));
    }
    return samples;
}

void PutLE(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

std::vector<uint8_t> MakeWave(const std::vector<int16_t>& samples)
{
    uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> out;
    auto tag = [&](const char* text) { out.insert(out.end(), text, text + 4); };
    tag("RIFF");
    PutLE(out, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);         // PCM
    PutLE(out, 1, 2);         // mono
    PutLE(out, kRate, 4);
    PutLE(out, kRate * 2, 4); // bytes per second
    PutLE(out, 2, 2);         // block align
    PutLE(out, 16, 2);        // bits per sample
    tag("data");
    PutLE(out, dataBytes, 4);
    for (int16_t sample : samples)
        PutLE(out, uint16_t(sample), 2);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mivo-debugsound OUTPUT.wav\n");
        return 2;
    }
    std::vector<uint8_t> bytes = MakeWave(Synthesize());
    FILE* file = std::fopen(argv[1], "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return std::fclose(file) == 0 ? 0 : 1;
}
