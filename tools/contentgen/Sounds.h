#pragma once
// The game's sounds and music, synthesised: short interface sounds, the comic characters'
// murmurs and a few music loops, each encoded as Ogg Vorbis (mono, 22050 Hz, low bit rate).
// Noise comes from the program's 15-bit generator after a fixed seed, so two runs give the
// same bytes.

#include <string>
#include <vector>

namespace Mivo::ContentGen {

struct SoundFile {
    std::string path; // below content/, with extension
    std::string bytes;
};

// Every wave and music file, in a fixed order.
std::vector<SoundFile> MakeSounds();

// `samples` (-1..1) encoded as Ogg Vorbis at quality `quality` (-0.1..1).
std::string EncodeVorbis(const std::vector<float>& samples, int rate, float quality);

} // namespace Mivo::ContentGen
