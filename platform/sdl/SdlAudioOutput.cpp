// The audio output on SDL's default audio device: one SDL device per stream, signed 16-bit
// frames at the rate asked for (SDL converts when the hardware differs).
//
// [X] streams at any rate and channel count SDL accepts
// [X] no device (or SDL's audio refusing to start) gives null, so callers run silent; the
//     debug output says once that sound is off, and the ALSA library's own error lines
//     about the missing card are kept off the terminal
// [ ] device changes while running

#include "platform/AudioOutput.h"
#include "platform/CrashCatcher.h"
#include "platform/Debug.h"

#include <SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <string>

namespace platform {
namespace {

class SdlAudioStream final : public AudioStream {
public:
    SdlAudioStream(AudioPull pull_, uint16_t channels_) : pull(std::move(pull_)), channels(channels_) {}
    ~SdlAudioStream() override
    {
        if (device)
            SDL_CloseAudioDevice(device); // waits for a running callback to return
    }

    bool Start(uint32_t rate, uint16_t channels)
    {
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(rate);
        want.format = AUDIO_S16SYS;
        want.channels = static_cast<Uint8>(channels);
        want.samples = 1024;
        want.callback = &Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!device)
            return false;
        SDL_PauseAudioDevice(device, 0);
        return true;
    }

private:
    static void Callback(void* self, Uint8* stream, int bytes)
    {
        PrepareThreadForCrashes(); // SDL's audio thread is started by SDL, so it is done here
        auto* me = static_cast<SdlAudioStream*>(self);
        me->pull(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(bytes) / (2u * me->channels));
    }

    AudioPull pull;
    uint16_t channels;
    SDL_AudioDeviceID device = 0;
};

// ALSA prints every step of a failed device search to the standard error stream. SDL loads
// the library at run time, so its error handler is set through the same library, loaded
// first; without ALSA there is nothing to silence.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsaErrors()
{
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa)
        return;
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&IgnoreAlsaError);
    // The library stays loaded: the handler must outlive SDL's use of it.
}

void SayOnceSoundIsOff()
{
    static std::once_flag once;
    std::call_once(once, [] { DebugOutput(std::string("Sound is off: no audio device (") + SDL_GetError() + ")\n"); });
}

class SdlAudioOutput final : public AudioOutput {
public:
    std::unique_ptr<AudioStream> Open(uint32_t rate, uint16_t channels, AudioPull pull) override
    {
        if (!InitAudio()) {
            SayOnceSoundIsOff();
            return nullptr;
        }
        auto stream = std::make_unique<SdlAudioStream>(std::move(pull), channels);
        if (!stream->Start(rate, channels)) {
            SayOnceSoundIsOff();
            return nullptr;
        }
        return stream;
    }

private:
    static bool InitAudio()
    {
        static std::once_flag once;
        static bool ready = false;
        std::call_once(once, [] {
            SilenceAlsaErrors();
            ready = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        });
        return ready;
    }
};

std::atomic<AudioOutput*> gInstalled{nullptr};

} // namespace

AudioOutput& ActiveAudioOutput()
{
    static SdlAudioOutput sdl;
    AudioOutput* installed = gInstalled.load();
    return installed ? *installed : sdl;
}

void SetActiveAudioOutput(AudioOutput* output) { gInstalled.store(output); }

} // namespace platform
