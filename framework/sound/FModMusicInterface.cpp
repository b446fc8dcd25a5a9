/*
 * Turns song files into sources, hands them to `AddSong` under an id, and steers each song's
 * stream. A module is rendered while it plays; a sample is decoded whole to PCM first, by way of a
 * WAV cache on disk, and then played from memory. Playback calls look their song up with `Find`
 * and do nothing for an unknown id. What a stream is told as its volume is a product of the global
 * volume, the song's volume and a scale for its kind, worked out in `ApplyVolume`.
 */
#include "framework/sound/FModMusicInterface.h"

#include "framework/common/Paths.h"
#include "framework/sound/ModuleMusicSource.h"
#include "framework/sound/PcmDecoder.h"
#include "platform/File.h"

#include <algorithm>

namespace Mivo {

namespace {

// Samples take volumes of 0..255, modules 0..256; songs are given at most 100 of either.
constexpr double kFullSampleVolume = 255;
constexpr double kFullModuleVolume = 256;
constexpr int kModuleVolumeScale = 100;

// Low byte first, as WAV wants its numbers, whatever the host's byte order: 44100 in 4 bytes gives
// 44 AC 00 00.
void Put(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Copies exactly four characters and no terminator, so a shorter tag is padded, as "fmt " is.
void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

// A plain WAV file of `pcm`; false when it cannot be written completely.
bool WritePlainWav(const std::string& path, const platform::PcmFormat& format, const std::vector<uint8_t>& pcm)
{
    auto size = static_cast<uint32_t>(pcm.size());
    std::vector<uint8_t> header;
    PutTag(header, "RIFF");
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data chunk's header make 36. With 1000 bytes of PCM it is 1036, in a file of 1044.
    Put(header, size + 36, 4);
    PutTag(header, "WAVE");
    PutTag(header, "fmt ");
    Put(header, 16, 4);
    // Format tag 1 is plain PCM, the one tag `ReadWavPcm` accepts when the cache is read back.
    Put(header, 1, 2);
    Put(header, format.channels, 2);
    Put(header, format.samplesPerSec, 4);
    Put(header, format.AvgBytesPerSec(), 4);
    Put(header, format.BlockAlign(), 2);
    Put(header, format.bitsPerSample, 2);
    PutTag(header, "data");
    Put(header, size, 4);
    auto file = platform::File::Create(path);
    if (!file)
        return false;
    bool written = file->Write(header.data(), static_cast<uint32_t>(header.size())) && file->Write(pcm.data(), size);
    // `Close` stands first so that it runs even after a failed write.
    return file->Close() && written;
}

bool SameFormat(const platform::PcmFormat& a, const platform::PcmFormat& b)
{
    return a.channels == b.channels && a.samplesPerSec == b.samplesPerSec && a.bitsPerSample == b.bitsPerSample;
}

} // namespace

FModMusicInterface::FModMusicInterface(uintptr_t) {}

bool FModMusicInterface::LoadSong(int id, const std::string& fileName)
{
    return AddSong(id, ModuleMusicSource::Open(fileName), false, true);
}

bool FModMusicInterface::DecodeToCache(const std::string& name, platform::PcmFormat& format, std::vector<uint8_t>& pcm)
{
    std::string cachePath = GetUserDataFolder() + "cached\\" + GetFileName(name, true) + ".wav";
    MakeAllDirectories(GetFileDir(cachePath));
    // A missing cache file and a malformed one both fail here and lead to decoding.
    if (ReadWavPcm(cachePath, format, pcm))
        return true;
    for (const char* extension : {".ogg", ".mp3"}) {
        std::string path = name + extension;
        // A failed decode moves on to the next extension, so the MP3 is still tried when an Ogg
        // exists but cannot be decoded.
        if (DecodeWhole(*MakeDecoderFor(path), path, kMaxSongBytes, format, pcm)) {
            WritePlainWav(cachePath, format, pcm); // a failed cache only costs decoding again
            return true;
        }
    }
    return false;
}

bool FModMusicInterface::LoadSongSample(int id, const std::string& fileName, bool loop)
{
    platform::PcmFormat format;
    std::vector<uint8_t> pcm;
    if (!DecodeToCache(fileName, format, pcm)) {
        RemoveSong(id);
        return false;
    }
    return AddSong(id, std::make_unique<MemoryMusicSource>(format, std::move(pcm)), loop);
}

// Both parts end up in one buffer under the intro's format, hence the format check. With an intro
// of 400000 bytes and a loop of 1000000, the source holds 1400000 bytes and its loop start is
// 400000.
bool FModMusicInterface::LoadSongWithIntro(int id, const std::string& introName, const std::string& loopName, bool loop)
{
    platform::PcmFormat introFormat, loopFormat;
    std::vector<uint8_t> intro, looped;
    if (!DecodeToCache(introName, introFormat, intro) || !DecodeToCache(loopName, loopFormat, looped) ||
        !SameFormat(introFormat, loopFormat)) {
        RemoveSong(id);
        return false;
    }
    // Taken before the insert, while the size is still that of the intro alone.
    uint64_t loopStart = intro.size();
    intro.insert(intro.end(), looped.begin(), looped.end());
    return AddSong(id, std::make_unique<MemoryMusicSource>(introFormat, std::move(intro), loopStart), loop);
}

// The product is cut to a whole level before it is divided. With both volumes at 0.5 and a scale
// of 100 the level is 25, so a module gets 25/256; a product below 0.01 gives level 0, which is
// silence.
void FModMusicInterface::ApplyVolume(Song& song)
{
    if (song.module) {
        int level = static_cast<int>(kModuleVolumeScale * globalVolume * song.volume);
        song.stream->SetVolume(level / kFullModuleVolume);
    } else {
        int level = static_cast<int>(sampleVolumeScale * globalVolume * song.volume);
        song.stream->SetVolume(level / kFullSampleVolume);
    }
}

void FModMusicInterface::StartSample(Song& song)
{
    song.stream->Play(0, song.loops);
}

void FModMusicInterface::PlaySong(int id, int offset, bool noLoop)
{
    Song* song = Find(id);
    if (!song)
        return;
    // Playing cancels a running fade and returns to the cap, also after `StopSong` left the volume
    // at 0. The stream gets its volume before it starts, so the first sound is already at the
    // right level.
    song->volume = song->volumeCap;
    song->volumeStep = 0;
    ApplyVolume(*song);
    // A module starts at its first order unless another one is asked for.
    if (song->module)
        song->stream->Play(std::max(offset, 0), !noLoop);
    else
        StartSample(*song);
}

// The song's volume is not reset here, so the fade climbs from wherever it stands: from 0 after
// `StopSong`, or from the middle of a fade-out that it turns around. A sample that is already
// playing only changes its fade step and is not restarted.
void FModMusicInterface::FadeInSong(int id, int offset, double speed, bool noLoop)
{
    Song* song = Find(id);
    if (!song)
        return;
    song->volumeStep = speed;
    ApplyVolume(*song);
    if (!song->module) {
        if (!song->stream->IsPlaying())
            StartSample(*song);
        return;
    }
    // A playing module keeps its place unless an order is asked for.
    if (!song->stream->IsPlaying())
        song->stream->Play(std::max(offset, 0), !noLoop);
    else if (offset != -1)
        song->stream->Play(offset, !noLoop);
    else
        song->stream->SetLooping(!noLoop);
}

void FModMusicInterface::StopSong(int id)
{
    if (Song* song = Find(id)) {
        song->volume = 0;
        song->stream->Stop();
    }
}

void FModMusicInterface::PauseSong(int id)
{
    if (Song* song = Find(id))
        song->stream->Pause();
}

void FModMusicInterface::ResumeSong(int id)
{
    if (Song* song = Find(id))
        song->stream->Resume();
}

void FModMusicInterface::StopAllSongs()
{
    // `StopSong` must not remove entries from `songs`, since this loop is still walking through
    // it.
    for (auto& [id, song] : songs)
        StopSong(id);
}

void FModMusicInterface::FadeOutSong(int id, bool stopWhenSilent, double speed)
{
    if (Song* song = Find(id)) {
        song->stopWhenSilent = stopWhenSilent;
        // `speed` is given as a positive number and stored negated; the volume itself does not
        // change in this call.
        song->volumeStep = -speed;
    }
}

void FModMusicInterface::FadeOutAllSongs(bool stopWhenSilent, double speed)
{
    // Only the first song fades: the others keep playing.
    if (!songs.empty())
        FadeOutSong(songs.begin()->first, stopWhenSilent, speed);
}

// The fade step is left alone, so a running fade goes on from the new volume.
void FModMusicInterface::SetSongVolume(int id, double volume)
{
    if (Song* song = Find(id)) {
        song->volume = volume;
        ApplyVolume(*song);
    }
}

bool FModMusicInterface::IsSongPlaying(int id)
{
    Song* song = Find(id);
    return song && song->stream->IsPlaying();
}

void FModMusicInterface::SetVolume(double volume)
{
    globalVolume = volume;
    // Each stream holds the finished product, so a new global volume has to be applied to them one
    // by one.
    for (auto& [id, song] : songs)
        ApplyVolume(song);
}

} // namespace Mivo
