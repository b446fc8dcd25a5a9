/*
 * Keeps a set of songs on streaming voices and feeds them from a background thread. AddSong wraps
 * a source in a MusicStream and records it twice: in songs, which the operations use, and in live,
 * which the refill thread copies under liveMutex. UpdateFades moves each fading volume one step
 * per call.
 */
#include "framework/sound/StreamingMusicInterface.h"

#include "framework/sound/SoundOutputInternal.h"
#include "platform/CrashCatcher.h"

#include <algorithm>
#include <chrono>

namespace Mivo {

namespace {

constexpr auto kRefillPeriod = std::chrono::milliseconds(20);

} // namespace

StreamingMusicInterface::StreamingMusicInterface()
    : system(platform::SoundSystem::Create(kOutputRate, kOutputChannels))
{
    // Started in the constructor body, once every member the loop uses has been initialised.
    // Without a sound system there is no thread, and AddSong fails.
    if (system)
        refill = std::thread([this] { RefillLoop(); });
}

StreamingMusicInterface::~StreamingMusicInterface()
{
    {
        std::lock_guard lock(liveMutex);
        // Set under the mutex so the loop either sees quit before it waits or is already waiting
        // for the notification.
        quit = true;
    }
    wake.notify_all();
    if (refill.joinable())
        refill.join();
    // Voices are buffers of the system and must go first.
    songs.clear();
    live.clear();
}

void StreamingMusicInterface::RefillLoop()
{
    platform::PrepareThreadForCrashes();
    std::unique_lock lock(liveMutex);
    while (!quit) {
        wake.wait_for(lock, kRefillPeriod);
        // The copied shared pointers keep each stream alive if RemoveSong drops it meanwhile, and
        // pumping without liveMutex lets songs be added or removed during decoding.
        std::vector<std::shared_ptr<MusicStream>> streams = live;
        lock.unlock();
        for (auto& stream : streams)
            stream->Pump();
        lock.lock();
    }
}

void StreamingMusicInterface::PumpStreams()
{
    std::vector<std::shared_ptr<MusicStream>> streams;
    {
        std::lock_guard lock(liveMutex);
        streams = live;
    }
    for (auto& stream : streams)
        stream->Pump();
}

StreamingMusicInterface::Song* StreamingMusicInterface::Find(int id)
{
    auto it = songs.find(id);
    return it == songs.end() ? nullptr : &it->second;
}

bool StreamingMusicInterface::AddSong(int id, std::unique_ptr<MusicSource> source, bool loops, bool module)
{
    // The old song goes first, so a failed load leaves the id empty.
    RemoveSong(id);
    if (!system || !source)
        return false;
    std::shared_ptr<MusicStream> stream = MusicStream::Create(*system, std::move(source));
    if (!stream)
        return false;
    Song& song = songs[id];
    song.stream = stream;
    song.loops = loops;
    song.module = module;
    std::lock_guard lock(liveMutex);
    live.push_back(stream);
    return true;
}

void StreamingMusicInterface::RemoveSong(int id)
{
    Song* song = Find(id);
    if (!song)
        return;
    // Stopped before leaving the list: a refill pass that still holds a copy finds the voice not
    // playing and does nothing.
    song->stream->Stop();
    {
        std::lock_guard lock(liveMutex);
        live.erase(std::remove(live.begin(), live.end(), song->stream), live.end());
    }
    songs.erase(id);
}

void StreamingMusicInterface::RemoveAllSongs()
{
    // RemoveSong erases from the map, so the first entry is looked up anew each time instead of
    // keeping an iterator.
    while (!songs.empty())
        RemoveSong(songs.begin()->first);
}

void StreamingMusicInterface::UpdateFades()
{
    for (auto& [id, song] : songs) {
        if (song.volumeStep == 0)
            continue;
        song.volume += song.volumeStep;
        if (song.volume > song.volumeCap) {
            song.volume = song.volumeCap;
            // A zero step marks the fade as finished, and later updates skip the song.
            song.volumeStep = 0;
        } else if (song.volume < 0) {
            // The test is strictly below zero: from 0.5 with step -0.25 the volume goes 0.25, then
            // 0, and only the third update ends the fade and stops the song.
            song.volume = 0;
            song.volumeStep = 0;
            if (song.stopWhenSilent)
                song.stream->Stop();
        }
        ApplyVolume(song);
    }
}

} // namespace Mivo
