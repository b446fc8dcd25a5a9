// The generator's sound encoding: a wave comes out of Vorbis at the loudness it was asked for,
// measured as the game decodes it.

#include "platform/CRandom.h"
#include "tools/contentgen/Sounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Mivo::ContentGen {
namespace {

// Half a second of white noise between -1 and 1 and a plain 440 Hz tone, 22050 Hz.
std::vector<std::vector<float>> Waves()
{
    platform::CSrand(7);
    std::vector<float> noise(11025), tone(11025);
    for (size_t i = 0; i < noise.size(); ++i) {
        noise[i] = float(platform::CRand()) / platform::kCRandMax * 2 - 1;
        tone[i] = float(std::sin(2 * 3.14159265358979 * 440 * double(i) / 22050));
    }
    return {noise, tone};
}

TEST(Sounds, EncodedWavesDecodeAtThePeakAskedFor)
{
    for (const std::vector<float>& wave : Waves()) {
        std::vector<float> scaled = wave;
        for (float& s : scaled)
            s *= 0.4f;
        const double plain = DecodedPeak(EncodeVorbis(scaled, 22050, 0.2f));
        const double levelled = DecodedPeak(EncodeAtPeak(wave, 0.4f, 0.2f));
        EXPECT_NEAR(levelled, 0.4, 0.4 * 0.02) << "plain encoding " << plain;
    }
    // Noise is what Vorbis overshoots most: the plain encoding is no measure of it.
    std::vector<float> noise = Waves()[0];
    for (float& s : noise)
        s *= 0.4f;
    EXPECT_GT(DecodedPeak(EncodeVorbis(noise, 22050, 0.2f)), 0.4 * 1.1);
}

} // namespace
} // namespace Mivo::ContentGen
