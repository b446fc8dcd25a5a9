/*
 * Plays each song through one stream object, made from a PCM source or a tracker module when the
 * song is loaded. Calls on a loaded song look it up by id and do nothing when the id is unknown.
 * Volume reaches a stream only through ApplyVolume, which multiplies the song's own level by the
 * global one, so code that changes either must call it. Fades are only prepared here, as a signed
 * step and a stop-when-silent flag stored in the song.
 */
#include "framework/sound/BassMusicInterface.h"

#include "framework/sound/ModuleMusicSource.h"
#include "framework/sound/PcmDecoder.h"

#include <algorithm>
#include <cctype>

namespace Mivo {

namespace {

// The text after the last ".", in lower case; "" without one.
std::string Extension(const std::string& name)
{
    // The search covers the whole path, so "music.v2/theme" gives "v2/theme", which matches no
    // stream type and is opened as a module.
    size_t dot = name.rfind('.');
    std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// Volumes are kept in hundredths.
double Hundredths(double volume)
{
    // The cast cuts towards zero instead of rounding: 0.567 becomes 56 and then 0.56, and a level
    // below 0.01 becomes silence.
    return static_cast<int>(volume * 100) / 100.0;
}

// Amplification is kept as a level of 0..100 of which 50 is the module's own level.
constexpr int kOwnAmplification = 50;

// A WAV song is held in memory as PCM, while for the other types the opened decoder itself becomes
// the source. Null means that the file could not be read.
std::unique_ptr<MusicSource> OpenStreamSource(const std::string& name, const std::string& extension)
{
    if (extension == "wav") {
        platform::PcmFormat format;
        std::vector<uint8_t> pcm;
        if (!ReadWavPcm(name, format, pcm))
            return nullptr;
        return std::make_unique<MemoryMusicSource>(format, std::move(pcm));
    }
    std::unique_ptr<PcmDecoder> decoder = MakeDecoderFor(name);
    return decoder->Open(name) ? std::move(decoder) : nullptr;
}

} // namespace

BassMusicInterface::BassMusicInterface(uintptr_t) {}

bool BassMusicInterface::LoadSong(int id, const std::string& fileName)
{
    std::string extension = Extension(fileName);
    if (extension == "wav" || extension == "ogg" || extension == "mp3")
        return AddSong(id, OpenStreamSource(fileName, extension), false);
    return AddSong(id, ModuleMusicSource::Open(fileName), false, true);
}

void BassMusicInterface::ApplyVolume(Song& song)
{
    song.stream->SetVolume(Hundredths(song.volume) * globalVolume);
}

void BassMusicInterface::StartStream(Song& song, int offset, bool noLoop)
{
    // Only -1 passes through as "no position"; another negative offset such as -5 becomes 0.
    song.stream->Play(offset == -1 ? -1 : std::max(offset, 0), !noLoop);
}

void BassMusicInterface::PlaySong(int id, int offset, bool noLoop)
{
    Song* song = Find(id);
    if (!song)
        return;
    // Playing starts at the cap and clears the step, which cancels a fade left over from earlier.
    song->volume = song->volumeCap;
    song->volumeStep = 0;
    song->stopWhenSilent = noLoop;
    ApplyVolume(*song);
    song->stream->Stop();
    StartStream(*song, offset, noLoop);
}

void BassMusicInterface::FadeInSong(int id, int offset, double speed, bool noLoop)
{
    Song* song = Find(id);
    if (!song)
        return;
    // The volume is not reset, so the fade rises from where it stands: from 0 after StopSong, or
    // from part-way when a fade-out was still running.
    song->volumeStep = speed;
    song->stopWhenSilent = noLoop;
    song->stream->Stop();
    ApplyVolume(*song);
    // A module asked for no position starts again from its beginning.
    StartStream(*song, song->module && offset == -1 ? 0 : offset, noLoop);
}

void BassMusicInterface::StopSong(int id)
{
    if (Song* song = Find(id)) {
        song->volume = 0;
        song->stream->Stop();
    }
}

void BassMusicInterface::PauseSong(int id)
{
    if (Song* song = Find(id))
        song->stream->Pause();
}

void BassMusicInterface::ResumeSong(int id)
{
    if (Song* song = Find(id))
        song->stream->Resume();
}

void BassMusicInterface::StopAllSongs()
{
    for (auto& [id, song] : songs)
        StopSong(id);
}

void BassMusicInterface::UnloadSong(int id)
{
    StopSong(id);
    RemoveSong(id);
}

void BassMusicInterface::UnloadAllSongs()
{
    StopAllSongs();
    RemoveAllSongs();
}

void BassMusicInterface::PauseAllSongs()
{
    for (auto& [id, song] : songs)
        if (song.stream->IsPlaying())
            song.stream->Pause();
}

void BassMusicInterface::ResumeAllSongs()
{
    // Paused streams are not told apart, so a song paused by PauseSong resumes here too.
    for (auto& [id, song] : songs)
        if (song.stream->IsPaused())
            song.stream->Resume();
}

void BassMusicInterface::FadeOutSong(int id, bool stopWhenSilent, double speed)
{
    Song* song = Find(id);
    if (!song)
        return;
    // A song still silent because its fade-in has not had an update yet fades out too.
    if (song->volume != 0 || song->volumeStep > 0)
        song->volumeStep = -speed;
    song->stopWhenSilent = stopWhenSilent;
}

void BassMusicInterface::FadeOutAllSongs(bool stopWhenSilent, double speed)
{
    for (auto& [id, song] : songs) {
        song.volumeStep = -speed;
        song.stopWhenSilent = stopWhenSilent;
    }
}

void BassMusicInterface::SetSongVolume(int id, double volume)
{
    if (Song* song = Find(id)) {
        song->volume = volume;
        ApplyVolume(*song);
    }
}

void BassMusicInterface::SetSongVolumeCap(int id, double volume)
{
    if (Song* song = Find(id)) {
        song->volumeCap = volume;
        // Lowering the cap pulls the volume down with it, but raising it later does not bring the
        // volume back: 0.8 capped to 0.5 stays 0.5 until it is set or played again.
        song->volume = std::min(song->volumeCap, song->volume);
        ApplyVolume(*song);
    }
}

bool BassMusicInterface::IsSongPlaying(int id)
{
    Song* song = Find(id);
    return song && song->stream->IsPlaying();
}

void BassMusicInterface::SetSongAmplification(int id, double amplification)
{
    Song* song = Find(id);
    if (!song || !song->module)
        return; // streams have no amplification
    // 0.25 gives level 25 and a factor of 0.5; 1.7 is held at level 100, a factor of 2.
    int level = std::clamp(static_cast<int>(amplification * 100), 0, 100);
    song->stream->SetAmplification(static_cast<double>(level) / kOwnAmplification);
}

void BassMusicInterface::SetVolume(double volume)
{
    globalVolume = Hundredths(volume);
    for (auto& [id, song] : songs)
        ApplyVolume(song);
}

} // namespace Mivo
