// Writes the MP3 file that the music tests and the music fuzz seeds read:
//   mivo-sound-fixtures <folder>
// "tone.mp3": one second of a 1 kHz sine at 44.1 kHz mono, loud for the first half
// (amplitude 0.5) and a quarter as loud for the second, encoded at 64 kbit/s with LAME's
// gapless header. The tone is computed here, so the file can be made again at any time;
// the same LAME version gives the same bytes.

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;

std::vector<short> Tone()
{
    std::vector<short> samples(kRate);
    for (int i = 0; i < kRate; ++i) {
        double amplitude = i < kRate / 2 ? 0.5 : 0.125;
        samples[size_t(i)] = static_cast<short>(std::lrint(32767 * amplitude * std::sin(2 * std::numbers::pi * 1000 * i / kRate)));
    }
    return samples;
}

std::vector<unsigned char> Encode(std::vector<short> samples)
{
    lame_global_flags* lame = lame_init();
    lame_set_in_samplerate(lame, kRate);
    lame_set_out_samplerate(lame, kRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 64);
    lame_set_quality(lame, 2);
    lame_set_bWriteVbrTag(lame, 1); // the header that tells a decoder the delay and padding
    std::vector<unsigned char> out;
    if (lame_init_params(lame) < 0)
        return out;
    std::vector<unsigned char> chunk(samples.size() * 5 / 4 + 7200);
    int n = lame_encode_buffer(lame, samples.data(), samples.data(), static_cast<int>(samples.size()), chunk.data(),
                               static_cast<int>(chunk.size()));
    out.insert(out.end(), chunk.begin(), chunk.begin() + std::max(n, 0));
    n = lame_encode_flush(lame, chunk.data(), static_cast<int>(chunk.size()));
    out.insert(out.end(), chunk.begin(), chunk.begin() + std::max(n, 0));
    // The gapless header was written as a placeholder at the start; it is filled in now.
    std::vector<unsigned char> tag(4096);
    size_t tagSize = lame_get_lametag_frame(lame, tag.data(), tag.size());
    if (tagSize > 0 && tagSize <= out.size())
        std::copy(tag.begin(), tag.begin() + long(tagSize), out.begin());
    lame_close(lame);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mivo-sound-fixtures <folder>\n");
        return 2;
    }
    std::vector<unsigned char> mp3 = Encode(Tone());
    std::string path = std::string(argv[1]) + "/tone.mp3";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (mp3.empty() || !file || std::fwrite(mp3.data(), 1, mp3.size(), file) != mp3.size() || std::fclose(file) != 0) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
