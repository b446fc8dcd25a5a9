/*
 * Plays one wave file at a time, or passes its path to an installed handler instead. The three
 * entry points work on a single shared state under its mutex. The sound system is created by the
 * first sound that needs it and kept until StopSystemSound, after which the next sound creates it
 * anew.
 */
#include "platform/SystemSound.h"

#include "platform/FileSystem.h"
#include "platform/SoundSystem.h"

#include <SDL.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace platform {

namespace {

struct SystemSoundState {
    std::mutex lock;
    std::function<void(const std::string&)> handler;
    // Declared before the buffer so that the buffer goes first, as it must.
    std::unique_ptr<SoundSystem> system;
    // Held here so that the buffer outlives the call that started it.
    std::unique_ptr<SoundBuffer> playing;
};

SystemSoundState& State()
{
    static SystemSoundState state;
    return state;
}

// The file's PCM frames in a buffer of `system`; null for another sample format.
std::unique_ptr<SoundBuffer> LoadWave(SoundSystem& system, const std::string& file)
{
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &spec, &data, &length))
        return nullptr;
    std::unique_ptr<SoundBuffer> buffer;
    if (spec.format == AUDIO_U8 || spec.format == AUDIO_S16LSB) {
        PcmFormat format;
        format.channels = spec.channels;
        format.samplesPerSec = uint32_t(spec.freq);
        format.bitsPerSample = spec.format == AUDIO_U8 ? 8 : 16;
        buffer = system.CreateBuffer(format, length, 0);
    }
    uint8_t* part1 = nullptr;
    uint8_t* part2 = nullptr;
    uint32_t size1 = 0;
    uint32_t size2 = 0;
    if (buffer && buffer->Lock(0, buffer->Bytes(), part1, size1, part2, size2)) {
        std::memcpy(part1, data, size1);
        buffer->Unlock();
    }
    // SDL allocated the samples; they are freed here whether or not a buffer was made.
    SDL_FreeWAV(data);
    return buffer;
}

} // namespace

void PlaySystemSound(std::string_view path)
{
    SystemSoundState& state = State();
    std::lock_guard guard(state.lock);
    if (state.handler) {
        // Runs with the lock held: the mutex is not recursive, so a handler must not call back
        // into these functions. It gets the path unresolved.
        state.handler(std::string(path));
        return;
    }
    std::string file = ResolvePath(path);
    // Checked before the reset below, so a missing file leaves the current sound alone.
    if (!FileExists(file))
        return;
    state.playing.reset();
    if (!state.system)
        state.system = SoundSystem::Create();
    if (!state.system)
        return;
    state.playing = LoadWave(*state.system, file);
    if (state.playing)
        state.playing->Play(false);
}

void StopSystemSound()
{
    SystemSoundState& state = State();
    std::lock_guard guard(state.lock);
    state.playing.reset();
    state.system.reset();
}

void SetSystemSoundHandler(std::function<void(const std::string&)> handler)
{
    SystemSoundState& state = State();
    std::lock_guard guard(state.lock);
    // An empty function brings back playback by PlaySystemSound itself.
    state.handler = std::move(handler);
}

} // namespace platform
