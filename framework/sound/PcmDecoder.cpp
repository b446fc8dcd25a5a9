/*
 * Chooses a decoder by file extension and decodes a whole file into memory. DecodeWhole opens the
 * file, checks its stated length against the limit before allocating, then reads until that length
 * or an early end.
 */
#include "framework/sound/PcmDecoder.h"

#include "framework/sound/Mp3PcmReader.h"
#include "framework/sound/OggPcmReader.h"

#include <cctype>
#include <cstring>

namespace Mivo {

std::unique_ptr<PcmDecoder> MakeDecoderFor(const std::string& path)
{
    // Names shorter than four characters give an empty tail and so fall through to Ogg.
    std::string tail = path.size() >= 4 ? path.substr(path.size() - 4) : "";
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (tail == ".mp3")
        return std::make_unique<Mp3PcmReader>();
    return std::make_unique<OggPcmReader>();
}

bool DecodeWhole(PcmDecoder& decoder, const std::string& path, uint64_t maxBytes, platform::PcmFormat& format,
                 std::vector<uint8_t>& pcm)
{
    if (!decoder.Open(path))
        return false;
    uint64_t total = decoder.TotalBytes();
    if (total == 0 || total > maxBytes)
        return false;
    format = decoder.Format();
    pcm.resize(static_cast<size_t>(total));
    uint32_t done = 0;
    while (done < total) {
        uint32_t got = decoder.Read(pcm.data() + done, static_cast<uint32_t>(total - done));
        if (got == 0)
            break;
        done += got;
    }
    // Zero is silence in 16-bit PCM, so whatever the stream did not deliver stays quiet.
    std::memset(pcm.data() + done, 0, pcm.size() - done);
    return done > 0;
}

} // namespace Mivo
