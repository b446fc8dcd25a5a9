/*
 * Keeps loaded sounds by id and playbacks by channel, and lends callers plain pointers to the
 * playbacks it owns. Loading tries the cache, then the source formats in turn, and caches what had
 * to be converted. Finished playbacks are collected only when a new one is requested, so a pointer
 * to a released playback must not be used after that. Default volume and pan are copied into a
 * playback when it is made, while the effects volume is pushed to the live ones at once.
 */
#include "framework/sound/DSoundManager.h"

#include "framework/common/Paths.h"
#include "framework/sound/SoundOutputInternal.h"
#include "platform/Clock.h"
#include "platform/Debug.h"
#include "platform/SoundMixer.h"
#include "platform/SoundSystem.h"

#include <algorithm>

namespace Mivo {

namespace {

constexpr uint32_t kReleasePassMs = 1000;

bool IsRelativeName(const std::string& name)
{
    // The length test comes first so that name[1] exists. "sounds/click" is relative; "C:\click",
    // "\click" and names of one or two characters are not, and get no cache file.
    return name.size() > 2 && name[0] != '\\' && name[0] != '/' && name[1] != ':';
}

} // namespace

DSoundManager::DSoundManager(uintptr_t window, bool decode) : decodeCompressed(decode)
{
    baseVolumes.fill(1.0);
    if (window != 0)
        system = platform::SoundSystem::Create(kOutputRate, kOutputChannels);
}

DSoundManager::~DSoundManager()
{
    // Instances hold buffers of the system, and every buffer must go before it.
    FreeAllPlaybacks();
    // The explicit calls are needed because `system` is declared after both tables, and members
    // are destroyed in reverse order, which would end the system first.
    FreeAllSounds();
}

int DSoundManager::LoadSoundByName(const std::string& name)
{
    for (int id = 0; id < kMaxSounds; ++id)
        if (fileNames[id] == name)
            return id;
    // Free ids are taken from the top, 255 first, while FindUnusedSoundId searches from 0.
    for (int id = kMaxSounds - 1; id >= 0; --id)
        if (!buffers[id])
            return LoadSound(static_cast<unsigned>(id), name) ? id : -1;
    return -1;
}

bool DSoundManager::LoadSound(unsigned id, const std::string& name)
{
    if (id >= kMaxSounds)
        return false;
    ReleaseSound(id);
    if (!system)
        return true;
    fileNames[id] = name;

    // Stays empty for a name that is not relative, which makes WriteCachedWav return without
    // writing.
    std::string cachePath;
    if (IsRelativeName(name)) {
        cachePath = GetUserDataFolder() + "cached\\" + name + ".wav";
        if (LoadWavFile(id, cachePath))
            return true;
        MakeAllDirectories(GetFileDir(cachePath));
    }
    if (LoadWavFile(id, name + ".wav"))
        return true;
    for (const char* extension : {".mp3", ".ogg"}) {
        if (decodeCompressed && LoadCompressedFile(id, name + extension)) {
            // The result is ignored because the sound is already loaded; without a cache file it
            // is simply decoded again next time.
            WriteCachedWav(id, cachePath, name + extension);
            return true;
        }
    }
    if (LoadAuFile(id, name + ".au")) {
        WriteCachedWav(id, cachePath, name + ".au");
        return true;
    }
    return false;
}

void DSoundManager::ReleaseSound(unsigned id)
{
    if (id >= kMaxSounds)
        return;
    buffers[id].reset();
    bufferSizes[id] = 0;
    fileNames[id].clear();
}

void DSoundManager::SetVolume(double newVolume)
{
    volume = newVolume;
    for (auto& playback : playbacks)
        if (playback)
            playback->ApplyVolume();
}

bool DSoundManager::SetDefaultVolume(unsigned id, double newVolume)
{
    if (id >= kMaxSounds)
        return false;
    // Playbacks that already exist keep their level; CreatePlayback reads this value for new ones.
    baseVolumes[id] = newVolume;
    return true;
}

bool DSoundManager::SetDefaultPan(unsigned id, int pan)
{
    if (id >= kMaxSounds)
        return false;
    basePans[id] = pan;
    return true;
}

void DSoundManager::ReleaseFinishedPlaybacks()
{
    uint32_t now = platform::GetTickCount();
    // Unsigned subtraction survives the wrap of the tick counter: from 0xFFFFFF00 to 0x00000400 is
    // still 1280 ms.
    if (now - lastReleaseTick <= kReleasePassMs)
        return;
    for (auto& playback : playbacks)
        if (playback && playback->IsReleased())
            playback.reset();
    lastReleaseTick = now;
}

int DSoundManager::FindFreeChannel()
{
    ReleaseFinishedPlaybacks();
    for (int channel = 0; channel < kMaxChannels; ++channel) {
        auto& playback = playbacks[channel];
        // The pass above runs at most about once a second, so a playback that ended since then is
        // recognised here and its channel reused.
        if (!playback || playback->IsReleased()) {
            playback.reset();
            return channel;
        }
    }
    return -1;
}

SoundInstance* DSoundManager::CreatePlayback(int id)
{
    if (id < 0 || id >= kMaxSounds)
        return nullptr;
    int channel = FindFreeChannel();
    if (channel < 0)
        return nullptr;
    // With a running system an empty id is an error; without one the null buffer goes on and makes
    // an inert instance.
    if (system && !buffers[id])
        return nullptr;
    auto instance = std::make_unique<DSoundInstance>(this, system.get(), buffers[id].get());
    if (!instance->IsValid()) {
        platform::DebugOutput("Sound " + std::to_string(id) + ": no buffer for a new playback\n");
        return nullptr;
    }
    instance->SetDefaultPan(basePans[id]);
    instance->SetDefaultVolume(baseVolumes[id]);
    playbacks[channel] = std::move(instance);
    return playbacks[channel].get();
}

void DSoundManager::FreeAllSounds()
{
    for (unsigned id = 0; id < kMaxSounds; ++id) {
        buffers[id].reset();
        bufferSizes[id] = 0;
    }
}

void DSoundManager::FreeAllPlaybacks()
{
    for (auto& playback : playbacks)
        playback.reset();
}

double DSoundManager::GetMasterVolume()
{
    return platform::SoundMixer::Instance().GetMasterVolume();
}

void DSoundManager::SetMasterVolume(double newVolume)
{
    // The program's own output stands in for the system mixer, in the 16-bit steps a
    // mixer control keeps.
    double step = static_cast<uint16_t>(std::clamp(newVolume, 0.0, 1.0) * 65535) / 65535.0;
    platform::SoundMixer::Instance().SetMasterVolume(step);
}

void DSoundManager::AttachWindow(uintptr_t, bool)
{
    // The output stream belongs to the process, not to a window: nothing to rebind.
}

void DSoundManager::StopAllSounds()
{
    // Halt keeps the auto-release flag that Stop would clear, so these playbacks still count as
    // finished and give their channels back.
    for (auto& playback : playbacks)
        if (playback)
            playback->Halt();
}

int DSoundManager::FindUnusedSoundId()
{
    for (int id = 0; id < kMaxSounds; ++id)
        if (!buffers[id])
            return id;
    return -1;
}

int DSoundManager::CountSounds()
{
    int count = 0;
    for (auto& buffer : buffers)
        count += buffer ? 1 : 0;
    return count;
}

} // namespace Mivo
