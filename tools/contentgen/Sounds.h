#pragma once
// The game's sounds and music, synthesised: short interface sounds, the comic characters'
// murmurs, the screens' music loops and the board's tracks of most of a minute, each encoded
// as Ogg Vorbis (mono, 22050 Hz, low bit rate) at one loudness for the sounds and one for the
// music, measured on the decoded wave.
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
// The loudest sample of an Ogg Vorbis file as the game's reader decodes it (full scale 1).
double DecodedPeak(const std::string& ogg);
// `samples` at 22050 Hz scaled and encoded so that they decode with their loudest sample at
// `peak` (2 % over at most), however far Vorbis overshoots the wave's own peak.
std::string EncodeAtPeak(std::vector<float> samples, float peak, float quality);

} // namespace Mivo::ContentGen
